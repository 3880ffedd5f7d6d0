// What draws in place of a shader that cannot run: solid magenta.
Shader "Hidden/InternalErrorShader" {
  SubShader {
    Pass {
      Program "vp" {
        SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
" }
        SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
" }
      }
    }
  }
  Fallback Off
}
