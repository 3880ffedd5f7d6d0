// The light pre-pass's lights, accumulated into the light buffer: the
// surface's world position from the depth texture and its normal from the
// normals texture, the light's attenuation over its range (and cone), and
// a directional light's screen-space shadows. The buffer holds 2^-light,
// each light multiplied in (pass 0); pass 1, for cameras that render in
// HDR, adds the same into a buffer cleared to black.
Shader "Hidden/Internal-PrePassLighting" {
  Properties {
    _LightTexture0 ("Cookie", 2D) = "white" {}
    _LightTextureB0 ("Attenuation", 2D) = "white" {}
    _ShadowMapTexture ("Shadows", 2D) = "white" {}
  }
  SubShader {
    Pass {
      ZWrite Off
      Blend DstColor Zero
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  color = vec4(exp2(-light), 1.0);
}
#endif
" }
      }
    }
    Pass {
      ZWrite Off
      Blend One One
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  gl_FragColor = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  gl_FragColor = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  gl_FragColor = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  gl_FragColor = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  color = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - world;
  float atten = attenuate(dot(toLight, toLight) * _LightPos.w);
  toLight = normalize(toLight);
  highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  highp vec2 cone = cookie.xy / cookie.w - 0.5;
  atten *= dot(-toLight, _LightDir.xyz) > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  color = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  color = vec4(light, 1.0);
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
uniform sampler2D _CameraNormalsTexture;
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
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraNormalsTexture, 0));
  highp float depth = texture(_CameraDepthTexture, uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 far = moxel_CameraInvProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  highp vec3 ray = vec3(far.xy, -far.z) / -far.z;
  highp vec3 view = ray * (linear01 * _ProjectionParams.z);
  highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
  highp vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture(_ShadowMapTexture, uv).r;
  highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
  color = vec4(light, 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
