// Two cube maps mixed at level "_Level": "_value" 1 gives "_TexA", 0
// "_TexB". Probes publish a finished capture with both set to it.
// Without level-of-detail sampling (OpenGL ES 2) only level 0 is read.
Shader "Hidden/CubeBlend" {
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
uniform samplerCube _TexA;
uniform samplerCube _TexB;
uniform highp float _value;
varying highp vec3 xlv_TEXCOORD0;
void main() {
  gl_FragColor = mix(textureCube(_TexB, xlv_TEXCOORD0), textureCube(_TexA, xlv_TEXCOORD0), _value);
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
uniform samplerCube _TexA;
uniform samplerCube _TexB;
uniform float _Level;
uniform float _value;
in highp vec3 xlv_TEXCOORD0;
out vec4 color;
void main() {
  vec4 a = textureLod(_TexA, xlv_TEXCOORD0, _Level);
  vec4 b = textureLod(_TexB, xlv_TEXCOORD0, _Level);
  color = mix(b, a, _value);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
