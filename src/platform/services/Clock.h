#pragma once

#include <cstdint>

namespace qm {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 = Sunday

    friend bool operator==(LocalDateTime const&, LocalDateTime const&) = default;
};

// The device's clock in the device's time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t unixSeconds() const = 0;
    virtual LocalDateTime localNow() const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t unixSeconds() const override;
    LocalDateTime localNow() const override;
};

// A clock that shows what the test set.
class FixedClock final : public Clock {
public:
    FixedClock(int64_t unix_seconds, LocalDateTime local) : unix_(unix_seconds), local_(local) { }
    void set(int64_t unix_seconds, LocalDateTime local)
    {
        unix_ = unix_seconds;
        local_ = local;
    }
    int64_t unixSeconds() const override { return unix_; }
    LocalDateTime localNow() const override { return local_; }

private:
    int64_t unix_;
    LocalDateTime local_;
};

// Unix seconds as a date and time in the device's time zone.
LocalDateTime toLocalDateTime(int64_t unix_seconds);

}
