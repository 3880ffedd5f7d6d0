// The room's surfaces: the main texture times the colour, lit by the main
// directional light, SH ambient and four vertex lights in the base pass and
// one more light per additive pass; a lightmapped surface takes its baked
// light (second UV set, scale-offset, decode values) in place of the main
// light and ambient. Fixed-function vertex lighting and the lightmap where
// the forward passes cannot run. With shadows the base pass reads the main
// light's screen-space mask, the additive pass a spot light's shadow map or
// a point light's distance cube, and the caster pass writes depth (or, for
// a point light's cube, the distance to the light in four 8-bit channels).
// A material with "GLOSSY_ON" mixes in, by "_Gloss", the reflection probes'
// cube maps along the reflected view.
// The deferred paths' final and G-buffer passes read and write light as
// 2^-light, or as it is when the camera renders in HDR ("MOXEL_HDR_ON").
Shader "Pellmora/Room" {
  Properties {
    _Color ("Color", Color) = (1, 1, 1, 1)
    _MainTex ("Main Texture", 2D) = "white" {}
    _Gloss ("Reflection", Range(0, 1)) = 0
  }
  SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
      Tags { "LightMode" = "ForwardBase" }
      Program "vp" {
        SubProgram "gles " { Keywords { "LIGHTMAP_OFF" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
varying mediump vec3 xlv_AMBIENT;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_OFF" "VERTEXLIGHT_ON" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  ambient += moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  ambient += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
varying mediump vec3 xlv_AMBIENT;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_ON" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture2D(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb;
  gl_FragColor = vec4(albedo.rgb * (lightmap), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_ON" "VERTEXLIGHT_ON" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
varying mediump vec3 xlv_VERTEXLIGHT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  mediump vec3 lights = moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  lights += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_VERTEXLIGHT = lights;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying mediump vec3 xlv_VERTEXLIGHT;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture2D(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb;
  gl_FragColor = vec4(albedo.rgb * (lightmap + xlv_VERTEXLIGHT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_OFF" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying mediump vec3 xlv_AMBIENT;
varying highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 xlv_SCREEN;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
varying mediump vec3 xlv_AMBIENT;
void main() {
  float shadow = texture2D(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * shadow) + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
varying mediump vec3 xlv_AMBIENT;
varying highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  ambient += moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  ambient += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 xlv_SCREEN;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
varying mediump vec3 xlv_AMBIENT;
void main() {
  float shadow = texture2D(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * shadow) + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_ON" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 xlv_SCREEN;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
  float shadow = texture2D(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture2D(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb * shadow;
  gl_FragColor = vec4(albedo.rgb * (lightmap), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_ON" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
varying mediump vec3 xlv_VERTEXLIGHT;
varying highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  mediump vec3 lights = moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  lights += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_VERTEXLIGHT = lights;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 xlv_SCREEN;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying mediump vec3 xlv_VERTEXLIGHT;
void main() {
  float shadow = texture2D(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture2D(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb * shadow;
  gl_FragColor = vec4(albedo.rgb * (lightmap + xlv_VERTEXLIGHT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_OFF" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  color = vec4(albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_OFF" "VERTEXLIGHT_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  ambient += moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  ambient += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  color = vec4(albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
out vec4 color;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb;
  color = vec4(albedo.rgb * (lightmap), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_ON" "VERTEXLIGHT_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
out mediump vec3 xlv_VERTEXLIGHT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  mediump vec3 lights = moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  lights += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_VERTEXLIGHT = lights;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
in mediump vec3 xlv_VERTEXLIGHT;
out vec4 color;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb;
  color = vec4(albedo.rgb * (lightmap + xlv_VERTEXLIGHT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_OFF" "SHADOWS_SCREEN" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out mediump vec3 xlv_AMBIENT;
out highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 xlv_SCREEN;
void main() {
  float shadow = texture(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  color = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * shadow) + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
out mediump vec3 xlv_AMBIENT;
out highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  ambient += moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  ambient += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 xlv_SCREEN;
void main() {
  float shadow = texture(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  color = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * shadow) + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_ON" "SHADOWS_SCREEN" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
out highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
out vec4 color;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 xlv_SCREEN;
void main() {
  float shadow = texture(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb * shadow;
  color = vec4(albedo.rgb * (lightmap), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_ON" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 moxel_LightmapST;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
out mediump vec3 xlv_VERTEXLIGHT;
out highp vec4 xlv_SCREEN;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * moxel_LightmapST.xy + moxel_LightmapST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  mediump vec3 lights = moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  lights += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_VERTEXLIGHT = lights;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D moxel_Lightmap;
uniform mediump vec4 moxel_Lightmap_HDR;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
in mediump vec3 xlv_VERTEXLIGHT;
out vec4 color;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 xlv_SCREEN;
void main() {
  float shadow = texture(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).r;
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  vec4 baked = texture(moxel_Lightmap, xlv_TEXCOORD1);
  vec3 lightmap = moxel_Lightmap_HDR.x * pow(baked.a, moxel_Lightmap_HDR.y) * baked.rgb * shadow;
  color = vec4(albedo.rgb * (lightmap + xlv_VERTEXLIGHT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_OFF" "GLOSSY_ON" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump float _Gloss;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec3 _WorldSpaceCameraPos;
uniform mediump vec4 _LightColor0;
uniform samplerCube moxel_SpecCube0;
uniform samplerCube moxel_SpecCube1;
uniform mediump vec4 moxel_SpecCube0_HDR;
uniform mediump vec4 moxel_SpecCube1_HDR;
uniform highp vec4 moxel_SpecCube0_BoxMin;
uniform highp vec4 moxel_SpecCube0_BoxMax;
uniform highp vec4 moxel_SpecCube0_ProbePosition;
uniform highp vec4 moxel_SpecCube1_BoxMin;
uniform highp vec4 moxel_SpecCube1_BoxMax;
uniform highp vec4 moxel_SpecCube1_ProbePosition;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
varying mediump vec3 xlv_AMBIENT;
// The reflection direction, box-projected when the probe asks for it:
// from the probe's position to where the ray leaves the probe's box.
vec3 ProbeDirection(vec3 r, vec4 boxMin, vec4 boxMax, vec4 position) {
  if (position.w <= 0.0)
    return r;
  vec3 toMax = (boxMax.xyz - xlv_WORLDPOS) / r;
  vec3 toMin = (boxMin.xyz - xlv_WORLDPOS) / r;
  vec3 far = max(toMax, toMin);
  float t = min(min(far.x, far.y), far.z);
  return xlv_WORLDPOS + r * t - position.xyz;
}
vec3 DecodeProbe(vec4 texel, vec4 hdr) {
  return hdr.x * pow(max(texel.a, 1e-4), hdr.y) * texel.rgb;
}
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 n = normalize(xlv_NORMAL);
  float ndotl = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
  vec3 lit = albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT);
  vec3 r = reflect(normalize(xlv_WORLDPOS - _WorldSpaceCameraPos), n);
  vec3 d0 = ProbeDirection(r, moxel_SpecCube0_BoxMin, moxel_SpecCube0_BoxMax, moxel_SpecCube0_ProbePosition);
  vec3 d1 = ProbeDirection(r, moxel_SpecCube1_BoxMin, moxel_SpecCube1_BoxMax, moxel_SpecCube1_ProbePosition);
  vec3 probe0 = DecodeProbe(textureCube(moxel_SpecCube0, d0), moxel_SpecCube0_HDR);
  vec3 probe1 = DecodeProbe(textureCube(moxel_SpecCube1, d1), moxel_SpecCube1_HDR);
  vec3 reflection = mix(probe1, probe0, moxel_SpecCube0_BoxMin.w);
  gl_FragColor = vec4(mix(lit, reflection, _Gloss), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "GLOSSY_ON" } "!!GLES
#ifdef VERTEX
varying highp vec4 _glesVertex;
varying highp vec3 _glesNormal;
varying highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  ambient += moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  ambient += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump float _Gloss;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec3 _WorldSpaceCameraPos;
uniform mediump vec4 _LightColor0;
uniform samplerCube moxel_SpecCube0;
uniform samplerCube moxel_SpecCube1;
uniform mediump vec4 moxel_SpecCube0_HDR;
uniform mediump vec4 moxel_SpecCube1_HDR;
uniform highp vec4 moxel_SpecCube0_BoxMin;
uniform highp vec4 moxel_SpecCube0_BoxMax;
uniform highp vec4 moxel_SpecCube0_ProbePosition;
uniform highp vec4 moxel_SpecCube1_BoxMin;
uniform highp vec4 moxel_SpecCube1_BoxMax;
uniform highp vec4 moxel_SpecCube1_ProbePosition;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
varying mediump vec3 xlv_AMBIENT;
// The reflection direction, box-projected when the probe asks for it:
// from the probe's position to where the ray leaves the probe's box.
vec3 ProbeDirection(vec3 r, vec4 boxMin, vec4 boxMax, vec4 position) {
  if (position.w <= 0.0)
    return r;
  vec3 toMax = (boxMax.xyz - xlv_WORLDPOS) / r;
  vec3 toMin = (boxMin.xyz - xlv_WORLDPOS) / r;
  vec3 far = max(toMax, toMin);
  float t = min(min(far.x, far.y), far.z);
  return xlv_WORLDPOS + r * t - position.xyz;
}
vec3 DecodeProbe(vec4 texel, vec4 hdr) {
  return hdr.x * pow(max(texel.a, 1e-4), hdr.y) * texel.rgb;
}
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 n = normalize(xlv_NORMAL);
  float ndotl = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
  vec3 lit = albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT);
  vec3 r = reflect(normalize(xlv_WORLDPOS - _WorldSpaceCameraPos), n);
  vec3 d0 = ProbeDirection(r, moxel_SpecCube0_BoxMin, moxel_SpecCube0_BoxMax, moxel_SpecCube0_ProbePosition);
  vec3 d1 = ProbeDirection(r, moxel_SpecCube1_BoxMin, moxel_SpecCube1_BoxMax, moxel_SpecCube1_ProbePosition);
  vec3 probe0 = DecodeProbe(textureCube(moxel_SpecCube0, d0), moxel_SpecCube0_HDR);
  vec3 probe1 = DecodeProbe(textureCube(moxel_SpecCube1, d1), moxel_SpecCube1_HDR);
  vec3 reflection = mix(probe1, probe0, moxel_SpecCube0_BoxMin.w);
  gl_FragColor = vec4(mix(lit, reflection, _Gloss), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_OFF" "GLOSSY_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump float _Gloss;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec3 _WorldSpaceCameraPos;
uniform mediump vec4 _LightColor0;
uniform samplerCube moxel_SpecCube0;
uniform samplerCube moxel_SpecCube1;
uniform mediump vec4 moxel_SpecCube0_HDR;
uniform mediump vec4 moxel_SpecCube1_HDR;
uniform highp vec4 moxel_SpecCube0_BoxMin;
uniform highp vec4 moxel_SpecCube0_BoxMax;
uniform highp vec4 moxel_SpecCube0_ProbePosition;
uniform highp vec4 moxel_SpecCube1_BoxMin;
uniform highp vec4 moxel_SpecCube1_BoxMax;
uniform highp vec4 moxel_SpecCube1_ProbePosition;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
// The reflection direction, box-projected when the probe asks for it:
// from the probe's position to where the ray leaves the probe's box.
vec3 ProbeDirection(vec3 r, vec4 boxMin, vec4 boxMax, vec4 position) {
  if (position.w <= 0.0)
    return r;
  vec3 toMax = (boxMax.xyz - xlv_WORLDPOS) / r;
  vec3 toMin = (boxMin.xyz - xlv_WORLDPOS) / r;
  vec3 far = max(toMax, toMin);
  float t = min(min(far.x, far.y), far.z);
  return xlv_WORLDPOS + r * t - position.xyz;
}
vec3 DecodeProbe(vec4 texel, vec4 hdr) {
  return hdr.x * pow(max(texel.a, 1e-4), hdr.y) * texel.rgb;
}
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 n = normalize(xlv_NORMAL);
  float ndotl = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
  vec3 lit = albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT);
  vec3 r = reflect(normalize(xlv_WORLDPOS - _WorldSpaceCameraPos), n);
  vec3 d0 = ProbeDirection(r, moxel_SpecCube0_BoxMin, moxel_SpecCube0_BoxMax, moxel_SpecCube0_ProbePosition);
  vec3 d1 = ProbeDirection(r, moxel_SpecCube1_BoxMin, moxel_SpecCube1_BoxMax, moxel_SpecCube1_ProbePosition);
  vec3 probe0 = DecodeProbe(textureLod(moxel_SpecCube0, d0, 0.0), moxel_SpecCube0_HDR);
  vec3 probe1 = DecodeProbe(textureLod(moxel_SpecCube1, d1, 0.0), moxel_SpecCube1_HDR);
  vec3 reflection = mix(probe1, probe0, moxel_SpecCube0_BoxMin.w);
  color = vec4(mix(lit, reflection, _Gloss), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "GLOSSY_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
uniform highp vec4 moxel_4LightPosX0;
uniform highp vec4 moxel_4LightPosY0;
uniform highp vec4 moxel_4LightPosZ0;
uniform mediump vec4 moxel_4LightAtten0;
uniform mediump vec4 moxel_LightColor0;
uniform mediump vec4 moxel_LightColor1;
uniform mediump vec4 moxel_LightColor2;
uniform mediump vec4 moxel_LightColor3;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec3 p = (_Object2World * _glesVertex).xyz;
  xlv_NORMAL = n;
  xlv_WORLDPOS = p;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec4 tx = moxel_4LightPosX0 - p.x;
  highp vec4 ty = moxel_4LightPosY0 - p.y;
  highp vec4 tz = moxel_4LightPosZ0 - p.z;
  highp vec4 lengthSq = max(tx * tx + ty * ty + tz * tz, vec4(1e-6));
  highp vec4 ndotl = max(vec4(0.0), (tx * n.x + ty * n.y + tz * n.z) * inversesqrt(lengthSq));
  highp vec4 diffuse = ndotl / (1.0 + lengthSq * moxel_4LightAtten0);
  ambient += moxel_LightColor0.rgb * diffuse.x + moxel_LightColor1.rgb * diffuse.y;
  ambient += moxel_LightColor2.rgb * diffuse.z + moxel_LightColor3.rgb * diffuse.w;
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump float _Gloss;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec3 _WorldSpaceCameraPos;
uniform mediump vec4 _LightColor0;
uniform samplerCube moxel_SpecCube0;
uniform samplerCube moxel_SpecCube1;
uniform mediump vec4 moxel_SpecCube0_HDR;
uniform mediump vec4 moxel_SpecCube1_HDR;
uniform highp vec4 moxel_SpecCube0_BoxMin;
uniform highp vec4 moxel_SpecCube0_BoxMax;
uniform highp vec4 moxel_SpecCube0_ProbePosition;
uniform highp vec4 moxel_SpecCube1_BoxMin;
uniform highp vec4 moxel_SpecCube1_BoxMax;
uniform highp vec4 moxel_SpecCube1_ProbePosition;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
// The reflection direction, box-projected when the probe asks for it:
// from the probe's position to where the ray leaves the probe's box.
vec3 ProbeDirection(vec3 r, vec4 boxMin, vec4 boxMax, vec4 position) {
  if (position.w <= 0.0)
    return r;
  vec3 toMax = (boxMax.xyz - xlv_WORLDPOS) / r;
  vec3 toMin = (boxMin.xyz - xlv_WORLDPOS) / r;
  vec3 far = max(toMax, toMin);
  float t = min(min(far.x, far.y), far.z);
  return xlv_WORLDPOS + r * t - position.xyz;
}
vec3 DecodeProbe(vec4 texel, vec4 hdr) {
  return hdr.x * pow(max(texel.a, 1e-4), hdr.y) * texel.rgb;
}
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 n = normalize(xlv_NORMAL);
  float ndotl = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
  vec3 lit = albedo.rgb * (_LightColor0.rgb * ndotl + xlv_AMBIENT);
  vec3 r = reflect(normalize(xlv_WORLDPOS - _WorldSpaceCameraPos), n);
  vec3 d0 = ProbeDirection(r, moxel_SpecCube0_BoxMin, moxel_SpecCube0_BoxMax, moxel_SpecCube0_ProbePosition);
  vec3 d1 = ProbeDirection(r, moxel_SpecCube1_BoxMin, moxel_SpecCube1_BoxMax, moxel_SpecCube1_ProbePosition);
  vec3 probe0 = DecodeProbe(textureLod(moxel_SpecCube0, d0, 0.0), moxel_SpecCube0_HDR);
  vec3 probe1 = DecodeProbe(textureLod(moxel_SpecCube1, d1, 0.0), moxel_SpecCube1_HDR);
  vec3 reflection = mix(probe1, probe0, moxel_SpecCube0_BoxMin.w);
  color = vec4(mix(lit, reflection, _Gloss), albedo.a);
}
#endif
" }
      }
    }
    Pass {
      Tags { "LightMode" = "ForwardAdd" }
      Blend One One
      ZWrite Off
      Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "SPOT" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  highp vec2 cone = lightCoord.xy / max(lightCoord.w, 1e-5);
  atten *= lightCoord.z > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  highp vec3 fromLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 moxel_World2Shadow;
uniform highp vec4 _LightShadowData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLDPOS;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  highp vec2 cone = lightCoord.xy / max(lightCoord.w, 1e-5);
  atten *= lightCoord.z > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec4 shadowCoord = moxel_World2Shadow * vec4(xlv_WORLDPOS, 1.0);
  highp float stored = texture2DProj(_ShadowMapTexture, shadowCoord).r;
  atten *= stored < shadowCoord.z / shadowCoord.w ? _LightShadowData.x : 1.0;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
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
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  color = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "SPOT" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
out vec4 color;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  highp vec2 cone = lightCoord.xy / max(lightCoord.w, 1e-5);
  atten *= lightCoord.z > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  color = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
out vec4 color;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  highp vec3 fromLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot(texture(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  color = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_WORLDPOS;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_WORLDPOS;
out vec4 color;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 moxel_World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 / (1 + 25 d^2 / r^2), faded to 0 over the last part of the range.
float attenuate(float x) {
  float a = 1.0 / (1.0 + 25.0 * x);
  return x > 1.0 ? 0.0 : (x < 0.64 ? a : a * (1.0 - (x - 0.64) / 0.36));
}
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - xlv_WORLDPOS * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);
  float atten = _WorldSpaceLightPos0.w == 0.0 ? 1.0 : attenuate(dot(lightCoord.xyz, lightCoord.xyz));
  highp vec2 cone = lightCoord.xy / max(lightCoord.w, 1e-5);
  atten *= lightCoord.z > 0.0 ? 1.0 - smoothstep(0.4, 0.5, length(cone)) : 0.0;
  highp vec4 shadowCoord = moxel_World2Shadow * vec4(xlv_WORLDPOS, 1.0);
  atten *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, shadowCoord));
  float ndotl = max(0.0, dot(normalize(xlv_NORMAL), normalize(toLight)));
  color = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten), 0.0);
}
#endif
" }
      }
    }
    Pass {
      Name "ShadowCaster"
      Tags { "LightMode" = "ShadowCaster" }
      Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 moxel_LightShadowBias;
varying highp vec3 xlv_WORLDPOS;
void main() {
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec4 offset = _World2Object * vec4(n * moxel_LightShadowBias.z, 0.0);
  highp vec4 v = vec4(_glesVertex.xyz - offset.xyz, 1.0);
  xlv_WORLDPOS = (_Object2World * v).xyz;
  gl_Position = glstate_matrix_mvp * v;
  gl_Position.z += moxel_LightShadowBias.x * gl_Position.w;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying highp vec3 xlv_WORLDPOS;
void main() {
  gl_FragColor = vec4(0.0);
}
#endif
" }
        SubProgram "gles " { Keywords { "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 moxel_LightShadowBias;
varying highp vec3 xlv_WORLDPOS;
void main() {
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec4 offset = _World2Object * vec4(n * moxel_LightShadowBias.z, 0.0);
  highp vec4 v = vec4(_glesVertex.xyz - offset.xyz, 1.0);
  xlv_WORLDPOS = (_Object2World * v).xyz;
  gl_Position = glstate_matrix_mvp * v;
  gl_Position.z += moxel_LightShadowBias.x * gl_Position.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _LightPositionRange;
varying highp vec3 xlv_WORLDPOS;
void main() {
  highp float distance = min(length(xlv_WORLDPOS - _LightPositionRange.xyz) * _LightPositionRange.w, 0.9999);
  highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
  gl_FragColor = encoded - encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 moxel_LightShadowBias;
out highp vec3 xlv_WORLDPOS;
void main() {
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec4 offset = _World2Object * vec4(n * moxel_LightShadowBias.z, 0.0);
  highp vec4 v = vec4(_glesVertex.xyz - offset.xyz, 1.0);
  xlv_WORLDPOS = (_Object2World * v).xyz;
  gl_Position = glstate_matrix_mvp * v;
  gl_Position.z += moxel_LightShadowBias.x * gl_Position.w;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in highp vec3 xlv_WORLDPOS;
out vec4 color;
void main() {
  color = vec4(0.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 moxel_LightShadowBias;
out highp vec3 xlv_WORLDPOS;
void main() {
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  highp vec4 offset = _World2Object * vec4(n * moxel_LightShadowBias.z, 0.0);
  highp vec4 v = vec4(_glesVertex.xyz - offset.xyz, 1.0);
  xlv_WORLDPOS = (_Object2World * v).xyz;
  gl_Position = glstate_matrix_mvp * v;
  gl_Position.z += moxel_LightShadowBias.x * gl_Position.w;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp vec4 _LightPositionRange;
in highp vec3 xlv_WORLDPOS;
out vec4 color;
void main() {
  highp float distance = min(length(xlv_WORLDPOS - _LightPositionRange.xyz) * _LightPositionRange.w, 0.9999);
  highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
  color = encoded - encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
" }
      }
    }
    // The deferred paths: normals for the light pre-pass, then the
    // surface lit by the light buffer plus ambient; the G-buffer of
    // deferred shading (albedo, no specular, normal, ambient light
    // as 2^-light).
    Pass {
      Tags { "LightMode" = "PrePassBase" }
      Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_FragColor = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);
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
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_AMBIENT;
out vec4 color;
void main() {
  color = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);
}
#endif
" }
      }
    }
    Pass {
      Tags { "LightMode" = "PrePassFinal" }
      Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
uniform sampler2D _LightBuffer;
uniform highp vec4 _ScreenParams;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  vec3 light = -log2(max(texture2D(_LightBuffer, uv).rgb, vec3(1e-4)));
  gl_FragColor = vec4(albedo.rgb * (light + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles " { Keywords { "MOXEL_HDR_ON" } "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
uniform sampler2D _LightBuffer;
uniform highp vec4 _ScreenParams;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
  vec3 light = texture2D(_LightBuffer, uv).rgb;
  gl_FragColor = vec4(albedo.rgb * (light + xlv_AMBIENT), albedo.a);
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
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_AMBIENT;
uniform sampler2D _LightBuffer;
out vec4 color;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_LightBuffer, 0));
  vec3 light = -log2(max(texture(_LightBuffer, uv).rgb, vec3(1e-4)));
  color = vec4(albedo.rgb * (light + xlv_AMBIENT), albedo.a);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "MOXEL_HDR_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_AMBIENT;
uniform sampler2D _LightBuffer;
out vec4 color;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec2 uv = gl_FragCoord.xy / vec2(textureSize(_LightBuffer, 0));
  vec3 light = texture(_LightBuffer, uv).rgb;
  color = vec4(albedo.rgb * (light + xlv_AMBIENT), albedo.a);
}
#endif
" }
      }
    }
    Pass {
      Tags { "LightMode" = "Deferred" }
      Fog { Mode Off }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  gl_FragColor = vec4(albedo.rgb, 1.0);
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
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_AMBIENT;
layout(location = 0) out vec4 gbuffer0;
layout(location = 1) out vec4 gbuffer1;
layout(location = 2) out vec4 gbuffer2;
layout(location = 3) out vec4 gbuffer3;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  gbuffer0 = vec4(albedo.rgb, 1.0);
  gbuffer1 = vec4(0.0);
  gbuffer2 = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 1.0);
  gbuffer3 = vec4(exp2(-albedo.rgb * xlv_AMBIENT), 1.0);
}
#endif
" }
        SubProgram "gles3 " { Keywords { "MOXEL_HDR_ON" } "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 moxel_SHAr;
uniform mediump vec4 moxel_SHAg;
uniform mediump vec4 moxel_SHAb;
uniform mediump vec4 moxel_SHBr;
uniform mediump vec4 moxel_SHBg;
uniform mediump vec4 moxel_SHBb;
uniform mediump vec4 moxel_SHC;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_AMBIENT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
  xlv_NORMAL = n;
  highp vec4 n1 = vec4(n, 1.0);
  highp vec4 nb = n1.xyzz * n1.yzzx;
  mediump vec3 ambient = vec3(dot(moxel_SHAr, n1), dot(moxel_SHAg, n1), dot(moxel_SHAb, n1));
  ambient += vec3(dot(moxel_SHBr, nb), dot(moxel_SHBg, nb), dot(moxel_SHBb, nb));
  ambient += moxel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_AMBIENT = max(ambient, vec3(0.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_AMBIENT;
layout(location = 0) out vec4 gbuffer0;
layout(location = 1) out vec4 gbuffer1;
layout(location = 2) out vec4 gbuffer2;
layout(location = 3) out vec4 gbuffer3;
void main() {
  vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  gbuffer0 = vec4(albedo.rgb, 1.0);
  gbuffer1 = vec4(0.0);
  gbuffer2 = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 1.0);
  gbuffer3 = vec4(albedo.rgb * xlv_AMBIENT, 1.0);
}
#endif
" }
      }
    }
  }
  SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
      Tags { "LightMode" = "Vertex" }
      Material { Diffuse [_Color] Ambient [_Color] }
      Lighting On
      SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }
    }
    Pass {
      Tags { "LightMode" = "VertexLM" }
      BindChannels { Bind "Vertex", vertex Bind "texcoord1", texcoord0 Bind "texcoord", texcoord1 }
      SetTexture [moxel_Lightmap] { matrix [moxel_LightmapMatrix] combine texture }
      SetTexture [_MainTex] { constantColor [_Color] combine texture * previous DOUBLE, texture * constant }
    }
    Pass {
      Tags { "LightMode" = "VertexLMRGBM" }
      BindChannels { Bind "Vertex", vertex Bind "texcoord1", texcoord0 Bind "texcoord", texcoord1 }
      SetTexture [moxel_Lightmap] { matrix [moxel_LightmapMatrix] combine texture * texture alpha DOUBLE }
      SetTexture [_MainTex] { constantColor [_Color] combine texture * previous QUAD, texture * constant }
    }
  }
  Fallback "Standard"
}
