// Halos: the vertex colour times the fall-off texture's alpha, added to
// what is drawn. The fall-off is the render settings' global "_HaloFalloff".
Shader "Hidden/Internal-Halo" {
  SubShader {
    Tags { "Queue" = "Transparent" }
    Pass {
      Blend One One
      ZWrite Off Cull Off Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _HaloFalloff;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  lowp float falloff = texture2D(_HaloFalloff, xlv_TEXCOORD0).a;
  gl_FragColor = vec4(xlv_COLOR.rgb * (falloff * xlv_COLOR.a), falloff);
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
out highp vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _HaloFalloff;
in highp vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  lowp float falloff = texture(_HaloFalloff, xlv_TEXCOORD0).a;
  color = vec4(xlv_COLOR.rgb * (falloff * xlv_COLOR.a), falloff);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
