#pragma once

namespace Zorv {
namespace System {

// The bytes a run of exchanges may read from the wire together, every answer's
// header and body over all attempts: what a server that answers endlessly,
// or starts every file over, can cost the run. One thread at a time.
class HttpReadBudget
{
public:
    explicit HttpReadBudget(long long bytes) : bytes_(bytes) {}

    // Counts the bytes read; HttpBudgetException, the budget spent whole, when they would pass it.
    void Take(long long bytes);

    long long GetBytes() const { return bytes_; }
    long long GetRead() const { return read_; }

private:
    long long bytes_;
    long long read_ = 0;
};

} // namespace System
} // namespace Zorv
