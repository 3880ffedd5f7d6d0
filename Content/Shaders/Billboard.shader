// Street trees as billboards: an image of the tree chosen by the direction
// the camera sees it from, on a quad that turns to face the camera about
// the vertical axis, cut out where the image is transparent. The billboard
// batch manager fills the per-tree sizes and image rectangles and the
// camera's tangent and angle; each instance brings its scales and turn.
Shader "Pellmora/Billboard" {
  Properties {
    _Color ("Tint", Color) = (1, 1, 1, 1)
    _MainTex ("Tree Images", 2D) = "white" {}
    _Cutoff ("Alpha Cutoff", Float) = 0.5
    _InstanceData ("Instance", Vector) = (0, 0, 0, 0)
    _TreeInfo0 ("Tree Info 0", Vector) = (0, 0, 0, 0)
    _TreeInfo1 ("Tree Info 1", Vector) = (0, 0, 0, 0)
    _TreeInfo2 ("Tree Info 2", Vector) = (0, 0, 0, 0)
    _TreeInfo3 ("Tree Info 3", Vector) = (0, 0, 0, 0)
    _TreeSize0 ("Tree Size 0", Vector) = (0, 0, 0, 0)
    _TreeSize1 ("Tree Size 1", Vector) = (0, 0, 0, 0)
    _TreeSize2 ("Tree Size 2", Vector) = (0, 0, 0, 0)
    _TreeSize3 ("Tree Size 3", Vector) = (0, 0, 0, 0)
    _ImageTexCoords0 ("Image 0", Vector) = (0, 0, 0, 0)
    _ImageTexCoords1 ("Image 1", Vector) = (0, 0, 0, 0)
    _ImageTexCoords2 ("Image 2", Vector) = (0, 0, 0, 0)
    _ImageTexCoords3 ("Image 3", Vector) = (0, 0, 0, 0)
    _ImageTexCoords4 ("Image 4", Vector) = (0, 0, 0, 0)
    _ImageTexCoords5 ("Image 5", Vector) = (0, 0, 0, 0)
    _ImageTexCoords6 ("Image 6", Vector) = (0, 0, 0, 0)
    _ImageTexCoords7 ("Image 7", Vector) = (0, 0, 0, 0)
  }
  SubShader {
    Tags { "Queue" = "AlphaTest" "RenderType" = "TransparentCutout" "IgnoreProjector" = "True" }
    Pass {
      Cull Off
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec2 xlv_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _BillboardTangent;
uniform highp float _CameraXZAngle;
uniform highp vec4 _InstanceData;
uniform highp vec4 _TreeInfo0;
uniform highp vec4 _TreeInfo1;
uniform highp vec4 _TreeInfo2;
uniform highp vec4 _TreeInfo3;
uniform highp vec4 _TreeSize0;
uniform highp vec4 _TreeSize1;
uniform highp vec4 _TreeSize2;
uniform highp vec4 _TreeSize3;
uniform highp vec4 _ImageTexCoords0;
uniform highp vec4 _ImageTexCoords1;
uniform highp vec4 _ImageTexCoords2;
uniform highp vec4 _ImageTexCoords3;
uniform highp vec4 _ImageTexCoords4;
uniform highp vec4 _ImageTexCoords5;
uniform highp vec4 _ImageTexCoords6;
uniform highp vec4 _ImageTexCoords7;
highp vec4 PickSlot(highp float slot, highp vec4 a, highp vec4 b, highp vec4 c, highp vec4 d) {
  return slot < 0.5 ? a : (slot < 1.5 ? b : (slot < 2.5 ? c : d));
}
highp vec4 PickImage(highp float index) {
  if (index < 0.5) return _ImageTexCoords0;
  if (index < 1.5) return _ImageTexCoords1;
  if (index < 2.5) return _ImageTexCoords2;
  if (index < 3.5) return _ImageTexCoords3;
  if (index < 4.5) return _ImageTexCoords4;
  if (index < 5.5) return _ImageTexCoords5;
  if (index < 6.5) return _ImageTexCoords6;
  return _ImageTexCoords7;
}
void main() {
  // A single draw has its instance values in _InstanceData, a batched one
  // in the second texture coordinate set; the other is zero.
  highp vec4 instance = _glesMultiTexCoord1 + _InstanceData;
  highp float slot = floor(_glesColor.a * 255.0 + 0.5);
  highp vec4 info = PickSlot(slot, _TreeInfo0, _TreeInfo1, _TreeInfo2, _TreeInfo3);
  highp vec4 size = PickSlot(slot, _TreeSize0, _TreeSize1, _TreeSize2, _TreeSize3);
  highp vec2 percent = _glesMultiTexCoord0.xy;
  highp vec3 offset = _BillboardTangent.xyz * ((percent.x - 0.5) * size.x * instance.x);
  offset.y += (percent.y * size.y + size.z) * instance.y;
  gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz + offset, 1.0);
  // The image taken from the direction the camera looks at the tree from.
  highp float turn = mod(_CameraXZAngle - instance.z + 6.2831855, 6.2831855);
  highp float image = info.z + mod(floor(turn * info.y + 0.5), max(info.x, 1.0));
  highp vec4 rect = PickImage(image);
  xlv_TEXCOORD0 = rect.z < 0.0 ? rect.xy - rect.zw * percent.yx : rect.xy + rect.zw * percent;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 xlv_TEXCOORD0;
void main() {
  lowp vec4 colour = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  if (colour.a < _Cutoff)
    discard;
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
in highp vec4 _glesMultiTexCoord1;
out highp vec2 xlv_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _BillboardTangent;
uniform highp float _CameraXZAngle;
uniform highp vec4 _InstanceData;
uniform highp vec4 _TreeInfo0;
uniform highp vec4 _TreeInfo1;
uniform highp vec4 _TreeInfo2;
uniform highp vec4 _TreeInfo3;
uniform highp vec4 _TreeSize0;
uniform highp vec4 _TreeSize1;
uniform highp vec4 _TreeSize2;
uniform highp vec4 _TreeSize3;
uniform highp vec4 _ImageTexCoords0;
uniform highp vec4 _ImageTexCoords1;
uniform highp vec4 _ImageTexCoords2;
uniform highp vec4 _ImageTexCoords3;
uniform highp vec4 _ImageTexCoords4;
uniform highp vec4 _ImageTexCoords5;
uniform highp vec4 _ImageTexCoords6;
uniform highp vec4 _ImageTexCoords7;
highp vec4 PickSlot(highp float slot, highp vec4 a, highp vec4 b, highp vec4 c, highp vec4 d) {
  return slot < 0.5 ? a : (slot < 1.5 ? b : (slot < 2.5 ? c : d));
}
highp vec4 PickImage(highp float index) {
  if (index < 0.5) return _ImageTexCoords0;
  if (index < 1.5) return _ImageTexCoords1;
  if (index < 2.5) return _ImageTexCoords2;
  if (index < 3.5) return _ImageTexCoords3;
  if (index < 4.5) return _ImageTexCoords4;
  if (index < 5.5) return _ImageTexCoords5;
  if (index < 6.5) return _ImageTexCoords6;
  return _ImageTexCoords7;
}
void main() {
  // A single draw has its instance values in _InstanceData, a batched one
  // in the second texture coordinate set; the other is zero.
  highp vec4 instance = _glesMultiTexCoord1 + _InstanceData;
  highp float slot = floor(_glesColor.a * 255.0 + 0.5);
  highp vec4 info = PickSlot(slot, _TreeInfo0, _TreeInfo1, _TreeInfo2, _TreeInfo3);
  highp vec4 size = PickSlot(slot, _TreeSize0, _TreeSize1, _TreeSize2, _TreeSize3);
  highp vec2 percent = _glesMultiTexCoord0.xy;
  highp vec3 offset = _BillboardTangent.xyz * ((percent.x - 0.5) * size.x * instance.x);
  offset.y += (percent.y * size.y + size.z) * instance.y;
  gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz + offset, 1.0);
  // The image taken from the direction the camera looks at the tree from.
  highp float turn = mod(_CameraXZAngle - instance.z + 6.2831855, 6.2831855);
  highp float image = info.z + mod(floor(turn * info.y + 0.5), max(info.x, 1.0));
  highp vec4 rect = PickImage(image);
  xlv_TEXCOORD0 = rect.z < 0.0 ? rect.xy - rect.zw * percent.yx : rect.xy + rect.zw * percent;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
in highp vec2 xlv_TEXCOORD0;
out vec4 color;
void main() {
  lowp vec4 colour = texture(_MainTex, xlv_TEXCOORD0) * _Color;
  if (colour.a < _Cutoff)
    discard;
  color = colour;
}
#endif
" }
      }
    }
  }
}
