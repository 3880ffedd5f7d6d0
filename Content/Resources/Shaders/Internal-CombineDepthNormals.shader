// The camera's depth-normals texture from a deferred loop's buffers: the
// view-space normal stereographically encoded in red and green, the linear
// depth in blue and alpha as two 8-bit halves.
Shader "Hidden/Internal-CombineDepthNormals" {
  SubShader {
    Pass {
      ZWrite Off ZTest Always Cull Off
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
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  highp float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0);
  highp vec3 view = mat3(_WorldToCamera) * normal;
  highp vec2 encoded = view.xy / (1.0 + view.z) / 1.7777 * 0.5 + 0.5;
  highp vec2 halves = fract(vec2(1.0, 255.0) * min(linear01, 0.9999));
  halves.x -= halves.y / 255.0;
  gl_FragColor = vec4(encoded, halves);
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
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
out vec4 color;
void main() {
  highp float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 normal = normalize(texture(_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0);
  highp vec3 view = mat3(_WorldToCamera) * normal;
  highp vec2 encoded = view.xy / (1.0 + view.z) / 1.7777 * 0.5 + 0.5;
  highp vec2 halves = fract(vec2(1.0, 255.0) * min(linear01, 0.9999));
  halves.x -= halves.y / 255.0;
  color = vec4(encoded, halves);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
