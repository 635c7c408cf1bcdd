#pragma once

#include <functional>

class TObject;

// Events are closures bound to a form's handler methods by the layout loader.
using TNotifyEvent = std::function<void(TObject *Sender)>;
