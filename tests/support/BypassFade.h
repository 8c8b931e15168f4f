#pragma once

/** How far a step where the host's bypass fades the sound may exceed the held note's own largest
    step: a fade that begins where the wave is steepest adds its own slope to the wave's there (a
    percent or two with the 10 ms fade), while a cut steps as far as the wave stands from zero. */
constexpr float bypassStepAllowance = 1.05f;
