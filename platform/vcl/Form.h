#pragma once

// Everything a program needs to declare a form.
#include "vcl/Application.h"
#include "vcl/CustomForm.h"
#include "vcl/Events.h"
