// The widgets' shader faded out over the border of the panel's rectangle:
// alpha falls from full to none across the soft edge, whose sharpness (the
// half size over the edge's width) the draw call writes per axis.
Shader "Unlit/Transparent Colored (SoftClip)" {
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
uniform highp vec4 _ClipSharpness;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_CLIP;
void main() {
  lowp vec4 colour = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  highp vec2 factor = clamp((vec2(1.0) - abs(xlv_CLIP)) * _ClipSharpness.xy, 0.0, 1.0);
  colour.a *= factor.x * factor.y;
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
uniform highp vec4 _ClipSharpness;
in highp vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
in highp vec2 xlv_CLIP;
out vec4 fragColour;
void main() {
  lowp vec4 colour = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  highp vec2 factor = clamp((vec2(1.0) - abs(xlv_CLIP)) * _ClipSharpness.xy, 0.0, 1.0);
  colour.a *= factor.x * factor.y;
  fragColour = colour;
}
#endif
" }
      }
    }
  }
}
