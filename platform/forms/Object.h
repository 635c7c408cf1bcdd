#pragma once

// The root of the platform's class tree; every event's Sender is one.
class TObject
{
public:
    virtual ~TObject() = default;

protected:
    TObject() = default;
    TObject(const TObject &) = default;
    TObject &operator=(const TObject &) = default;
};
