// Deferred shading's lights and final copy. Pass 0 lights the G-buffer
// for one light: the surface's world position from the depth texture, its
// normal and albedo from targets 2 and 0, the light's attenuation over its
// range (and cone), and a directional light's screen-space shadows; the
// light is stored as 2^-light and multiplied into target 3; for a camera
// that renders in HDR ("MOXEL_HDR_ON") target 3 is the camera's own float
// target and the light is added as it is. Pass 1 copies target 3 into the
// camera target, decoding the product again, where the G-buffer pass drew.
Shader "Hidden/Internal-DeferredShading" {
  Properties {
    _LightTexture0 ("Cookie", 2D) = "white" {}
    _LightTextureB0 ("Attenuation", 2D) = "white" {}
    _ShadowMapTexture ("Shadows", 2D) = "white" {}
    _SrcBlend ("Source blend", Float) = 2
    _DstBlend ("Destination blend", Float) = 0
  }
  SubShader {
    Pass {
      ZWrite Off
      Blend [_SrcBlend] [_DstBlend]
      Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { Keywords { "POINT" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ScreenParams;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  highp float depth = texture2D(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture2D(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture2D(_CameraGBufferTexture0, uv).rgb;
  gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "SPOT" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ScreenParams;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  highp float depth = texture2D(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture2D(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture2D(_CameraGBufferTexture0, uv).rgb;
  gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ScreenParams;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  highp float depth = texture2D(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture2D(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture2D(_CameraGBufferTexture0, uv).rgb;
  gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ScreenParams;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  highp float depth = texture2D(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture2D(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture2D(_CameraGBufferTexture0, uv).rgb;
  gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "POINT" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "SPOT" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "DIRECTIONAL" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "POINT" "MOXEL_HDR_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "SPOT" "MOXEL_HDR_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "DIRECTIONAL" "MOXEL_HDR_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "MOXEL_HDR_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraGBufferTexture2;
uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 moxel_CameraInvProjection;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  light *= texture(_CameraGBufferTexture0, uv).rgb;
  color = vec4(light, 1.0);
}
#endif
" }
      }
    }
    Pass {
      ZWrite Off ZTest Always Cull Off
      Stencil { Ref [_StencilNonBackground] ReadMask [_StencilNonBackground] Comp Equal }
      Fog { Mode Off }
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
precision highp float;
uniform sampler2D _LightBuffer;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  gl_FragColor = vec4(-log2(max(texture2D(_LightBuffer, xlv_TEXCOORD0).rgb, vec3(1e-4))), 1.0);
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
precision highp float;
uniform sampler2D _LightBuffer;
in highp vec2 xlv_TEXCOORD0;
out vec4 color;
void main() {
  color = vec4(-log2(max(texture(_LightBuffer, xlv_TEXCOORD0).rgb, vec3(1e-4))), 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
