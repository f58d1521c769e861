#pragma once
// The office call outs are walked on the office scene.

#include "support/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

using TCallOut = TCallOutOn<TScene>;
