// The widgets' shader clipped to the panel's rectangle by alpha: outside
// the rectangle (mapped to -1 .. 1 by the main texture's offset and scale)
// a pixel keeps its colour but none of its alpha.
Shader "Unlit/Transparent Colored (AlphaClip)" {
  Properties {
    _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
  }
  SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
    Pass {
      Cull Off
      Lighting Off
      ZWrite Off
      Fog { Mode Off }
      Blend SrcAlpha OneMinusSrcAlpha
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_CLIP;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = _glesColor;
  xlv_CLIP = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_CLIP;
void main() {
  lowp vec4 colour = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (abs(xlv_CLIP.x) > 1.0 || abs(xlv_CLIP.y) > 1.0)
    colour.a = 0.0;
  gl_FragColor = colour;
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
out highp vec2 xlv_CLIP;
out highp vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = _glesColor;
  xlv_CLIP = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
in highp vec2 xlv_CLIP;
out vec4 fragColour;
void main() {
  lowp vec4 colour = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (abs(xlv_CLIP.x) > 1.0 || abs(xlv_CLIP.y) > 1.0)
    colour.a = 0.0;
  fragColour = colour;
}
#endif
" }
      }
    }
  }
}
