// A cube map sampled at level of detail "_Level" along each quad corner's
// direction: the copies and the final remap of probe convolution.
// Without level-of-detail sampling (OpenGL ES 2) only level 0 is read.
Shader "Hidden/CubeCopy" {
  SubShader {
    Pass {
      ZTest Always Cull Off ZWrite Off Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
uniform samplerCube _MainTex;
varying highp vec3 xlv_TEXCOORD0;
void main() {
  gl_FragColor = textureCube(_MainTex, xlv_TEXCOORD0);
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform samplerCube _MainTex;
uniform float _Level;
in highp vec3 xlv_TEXCOORD0;
out vec4 color;
void main() {
  color = textureLod(_MainTex, xlv_TEXCOORD0, _Level);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
