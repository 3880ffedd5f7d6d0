#pragma once

// The vertex stage of the on-device picture tests' ES 3 programs: positions
// through the MVP matrix, the first UV handed on as "uv". A macro, so that a
// program's text is one literal with its own fragment stage.
#define MOXEL_TEST_GLES3_UV_VERTEX_STAGE \
    "#ifdef VERTEX\n" \
    "#version 300 es\n" \
    "in highp vec4 _glesVertex;\n" \
    "in highp vec4 _glesMultiTexCoord0;\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "out highp vec2 uv;\n" \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n" \
    "#endif\n"

// The ES 3 program the on-device picture tests draw textured quads with:
// "_MainTex" sampled at the first UV.
inline constexpr char kTexturedProgramGLES3[] =
    "!!GLES3" MOXEL_TEST_GLES3_UV_VERTEX_STAGE
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "in highp vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texture(_MainTex, uv); }\n"
    "#endif\n";
