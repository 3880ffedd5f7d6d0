// A projector's decal: the main texture looked up through the projector's
// texture matrix and blended over what it falls on, only in front of the
// projector, before its far plane and inside its frame (the clip matrix's x
// runs from 0 at the near plane to 1 at the far one).
Shader "Projector/Decal" {
  Properties {
    _Color ("Color", Color) = (1, 1, 1, 1)
    _MainTex ("Decal", 2D) = "white" {}
  }
  SubShader {
    Pass {
      ZWrite Off
      Blend SrcAlpha OneMinusSrcAlpha
      Offset -1, -1
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
varying highp vec4 xlv_TEXCOORD0;
varying highp float xlv_TEXCOORD1;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _Projector * _glesVertex;
  xlv_TEXCOORD1 = (_ProjectorClip * _glesVertex).x;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec4 xlv_TEXCOORD0;
varying highp float xlv_TEXCOORD1;
void main() {
  highp vec2 uv = xlv_TEXCOORD0.xy / xlv_TEXCOORD0.w;
  highp vec2 frame = step(vec2(0.0), uv) * step(uv, vec2(1.0));
  highp float inside = frame.x * frame.y * step(0.0, xlv_TEXCOORD1) * step(xlv_TEXCOORD1, 1.0);
  lowp vec4 decal = texture2D(_MainTex, uv) * _Color;
  gl_FragColor = vec4(decal.rgb, decal.a * inside);
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
out highp vec4 xlv_TEXCOORD0;
out highp float xlv_TEXCOORD1;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _Projector * _glesVertex;
  xlv_TEXCOORD1 = (_ProjectorClip * _glesVertex).x;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec4 xlv_TEXCOORD0;
in highp float xlv_TEXCOORD1;
out vec4 color;
void main() {
  highp vec2 uv = xlv_TEXCOORD0.xy / xlv_TEXCOORD0.w;
  highp vec2 frame = step(vec2(0.0), uv) * step(uv, vec2(1.0));
  highp float inside = frame.x * frame.y * step(0.0, xlv_TEXCOORD1) * step(xlv_TEXCOORD1, 1.0);
  lowp vec4 decal = texture(_MainTex, uv) * _Color;
  color = vec4(decal.rgb, decal.a * inside);
}
#endif
" }
      }
    }
  }
}
