#pragma once

// Everything the editor needs of the look-and-feel kit.
#include "TvCLAF_Base.h"
#include "KnobLooks.h"
#include "ComboBoxLook.h"
#include "ButtonLooks.h"
#include "IconButtonLook.h"
#include "LabelLooks.h"
#include "CustomLookAndFeel_dial1.h"
#include "LookHelpers.h"
#include "Palette.h"
#include "Typefaces.h"
#include "EditorIds.h"
