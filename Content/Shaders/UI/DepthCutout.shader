// The depth pass of a panel's widgets: depth only, no colour, where the main
// texture is not wholly transparent, drawn before the colour pass so that
// widgets hide what lies behind them.
Shader "Unlit/Depth Cutout" {
  Properties {
    _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
  }
  SubShader {
    Tags { "Queue" = "Background" "IgnoreProjector" = "True" }
    Pass {
      Cull Off
      Lighting Off
      ZWrite On
      ColorMask 0
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  if (texture2D(_MainTex, xlv_TEXCOORD0).a < 0.01)
    discard;
  gl_FragColor = vec4(0.0);
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out vec4 fragColour;
void main() {
  if (texture(_MainTex, xlv_TEXCOORD0).a < 0.01)
    discard;
  fragColour = vec4(0.0);
}
#endif
" }
      }
    }
  }
}
