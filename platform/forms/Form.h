#pragma once

// Everything a program needs to declare a form.
#include "forms/Application.h"
#include "forms/CustomForm.h"
#include "forms/Events.h"
