// The sky as a cube map around the camera, tinted: one pass over the sky
// sphere, whose texture coordinates are the view directions.
Shader "Skybox/Cubemap" {
  Properties {
    _Tint ("Tint Color", Color) = (1, 1, 1, 1)
    _Tex ("Cubemap", Cube) = "grey" {}
  }
  SubShader {
    Tags { "Queue" = "Background" "RenderType" = "Background" "PreviewType" = "Skybox" }
    Pass {
      ZWrite Off Cull Off Fog { Mode Off }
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
uniform samplerCube _Tex;
uniform lowp vec4 _Tint;
varying highp vec3 xlv_TEXCOORD0;
void main() {
  gl_FragColor = textureCube(_Tex, xlv_TEXCOORD0) * _Tint;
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
precision mediump float;
uniform samplerCube _Tex;
uniform lowp vec4 _Tint;
in highp vec3 xlv_TEXCOORD0;
out vec4 color;
void main() {
  color = texture(_Tex, xlv_TEXCOORD0) * _Tint;
}
#endif
" }
      }
    }
  }
  Fallback Off
}
