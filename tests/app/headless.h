#pragma once
// The headless App frames live with the shared test support, for every program that runs the App.
#include "support/app_headless.h"
