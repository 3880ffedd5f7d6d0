// Sprites: the sprite texture times the vertex colour and the tint,
// premultiplied and blended over what is drawn.
Shader "Sprites/Default" {
  Properties {
    [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" {}
    _Color ("Tint", Color) = (1, 1, 1, 1)
  }
  SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" "PreviewType" = "Plane" "CanUseSpriteAtlas" = "True" }
    Cull Off Lighting Off ZWrite Off
    Blend One OneMinusSrcAlpha
    Pass {
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_COLOR = _glesColor * _Color;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  gl_FragColor.rgb *= gl_FragColor.a;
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
uniform lowp vec4 _Color;
out highp vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_COLOR = _glesColor * _Color;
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
  color = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  color.rgb *= color.a;
}
#endif
" }
      }
    }
  }
  Fallback Off
}
