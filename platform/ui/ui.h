// The window layer: forms, controls, pictures and the driver.
#pragma once

#include "platform/ui/avi.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/cp1252.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "platform/ui/units.h"
