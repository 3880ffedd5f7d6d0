// Screen images: the texture times the vertex colour, doubled so that the
// neutral grey 0.5 shows the texture as it is, blended over what is drawn.
// Screen elements set "_MainTex" to their texture; its scale-offset vector
// keeps the coordinates inside the texture's data when the device holds it
// in a larger allocation.
Shader "Hidden/Internal-GUITexture" {
  SubShader {
    Tags { "Queue" = "Overlay" }
    Pass {
      Blend SrcAlpha OneMinusSrcAlpha
      ZTest Always ZWrite Off Cull Off Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0);
  gl_FragColor = clamp(2.0 * texel * xlv_COLOR, 0.0, 1.0);
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  lowp vec4 texel = texture(_MainTex, xlv_TEXCOORD0);
  color = clamp(2.0 * texel * xlv_COLOR, 0.0, 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
