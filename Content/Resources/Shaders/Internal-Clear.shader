// Clearing by drawing a quad: pass n clears the colour when bit 0 of n is
// set, the depth with bit 1 and the stencil with bit 2. The quad carries
// the clear colour as its vertex colour and the clear depth as its depth;
// the stencil takes the reference _Stencil.
Shader "Hidden/InternalClear" {
  Properties {
    _Stencil ("Stencil", Float) = 0
  }
  SubShader {
    ZTest Always Cull Off Fog { Mode Off }
    Pass {
      Name "None"
      ColorMask 0
      ZWrite Off
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "Color"
      ColorMask RGBA
      ZWrite Off
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "Depth"
      ColorMask 0
      ZWrite On
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "ColorDepth"
      ColorMask RGBA
      ZWrite On
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "Stencil"
      ColorMask 0
      ZWrite Off
      Stencil { Ref [_Stencil] Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "ColorStencil"
      ColorMask RGBA
      ZWrite Off
      Stencil { Ref [_Stencil] Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "DepthStencil"
      ColorMask 0
      ZWrite On
      Stencil { Ref [_Stencil] Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
    Pass {
      Name "ColorDepthStencil"
      ColorMask RGBA
      ZWrite On
      Stencil { Ref [_Stencil] Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
  gl_FragColor = xlv_COLOR;
}
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 xlv_COLOR;
out vec4 color;
void main() {
  color = xlv_COLOR;
}
#endif
" }
      }
    }
  }
  Fallback Off
}
