// One probe mip level blurred from the level above ("_Level"): a 7 x 7
// binomial kernel (weights 1 6 15 20 15 6 1 over 64 per axis, radius 3
// texels of the target level) across the face plane of each direction.
// "_Texel" is one over the target level's size; "_Scale" widens the step.
// OpenGL ES 2 cannot choose the level it reads; probes there have no mip
// chain to blur, so its variant only copies.
Shader "Hidden/CubeBlur" {
  SubShader {
    Pass {
      ZTest Always Cull Off ZWrite Off Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
uniform samplerCube _MainTex;
varying highp vec3 xlv_TEXCOORD0;
void main() {
  gl_FragColor = textureCube(_MainTex, xlv_TEXCOORD0);
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform samplerCube _MainTex;
uniform float _Level;
uniform float _Texel;
uniform float _Scale;
in highp vec3 xlv_TEXCOORD0;
out vec4 color;
void main() {
  vec3 d = xlv_TEXCOORD0;
  vec3 m = abs(d);
  vec3 u;
  vec3 v;
  if (m.x >= m.y && m.x >= m.z) { d /= m.x; u = vec3(0.0, 0.0, 1.0); v = vec3(0.0, 1.0, 0.0); }
  else if (m.y >= m.z) { d /= m.y; u = vec3(1.0, 0.0, 0.0); v = vec3(0.0, 0.0, 1.0); }
  else { d /= m.z; u = vec3(1.0, 0.0, 0.0); v = vec3(0.0, 1.0, 0.0); }
  // A face spans 2 units: one target texel is 2 * _Texel.
  float step = 2.0 * _Texel * _Scale;
  float weights[7] = float[7](1.0, 6.0, 15.0, 20.0, 15.0, 6.0, 1.0);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      vec3 direction = d + (float(i - 3) * u + float(j - 3) * v) * step;
      sum += weights[i] * weights[j] * textureLod(_MainTex, direction, _Level);
    }
  }
  color = sum / 4096.0;
}
#endif
" }
      }
    }
  }
  Fallback Off
}
