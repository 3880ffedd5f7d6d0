// Collects a directional light's shadows into a screen-space mask: each
// pixel's world position from the camera's depth along the far-plane ray,
// looked up in the shadow map through the world-to-shadow matrix, faded
// towards the shadow distance. Subshader 0 takes one sample; the
// "PCF_5x5" subshader filters over 5 x 5 texels for soft shadows.
Shader "Hidden/Internal-PrePassCollectShadows" {
  Properties {
    _ShadowMapTexture ("Shadow map", 2D) = "white" {}
  }
  SubShader {
    Tags { "ShadowmapFilter" = "HardShadow" }
    Pass {
      ZWrite Off ZTest Always Cull Off Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_World2Shadow;
uniform highp vec4 _LightShadowData;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
  highp float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 view = xlv_RAY * linear01;
  highp vec4 world = _CameraToWorld * vec4(view, 1.0);
  highp vec4 coord = moxel_World2Shadow * world;
  highp float stored = texture2D(_ShadowMapTexture, coord.xy).r;
  highp float shadow = stored < coord.z ? _LightShadowData.x : 1.0;
  highp float fade = clamp(view.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
  gl_FragColor = vec4(max(shadow, fade));
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
out vec4 color;
void main() {
  highp float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 view = xlv_RAY * linear01;
  highp vec4 world = _CameraToWorld * vec4(view, 1.0);
  highp vec4 coord = moxel_World2Shadow * world;
  highp float lit = texture(_ShadowMapTexture, coord.xyz);
  highp float shadow = mix(_LightShadowData.x, 1.0, lit);
  highp float fade = clamp(view.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
  color = vec4(max(shadow, fade));
}
#endif
" }
      }
    }
  }
  SubShader {
    Tags { "ShadowmapFilter" = "PCF_5x5" }
    Pass {
      ZWrite Off ZTest Always Cull Off Fog { Mode Off }
      Program "vp" {
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
out vec4 color;
void main() {
  highp float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 view = xlv_RAY * linear01;
  highp vec4 world = _CameraToWorld * vec4(view, 1.0);
  highp vec4 coord = moxel_World2Shadow * world;
  highp vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
  highp float lit = 0.0;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x)
      lit += texture(_ShadowMapTexture, vec3(coord.xy + vec2(x, y) * texel, coord.z));
  highp float shadow = mix(_LightShadowData.x, 1.0, lit / 25.0);
  highp float fade = clamp(view.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
  color = vec4(max(shadow, fade));
}
#endif
" }
      }
    }
  }
  Fallback Off
}
