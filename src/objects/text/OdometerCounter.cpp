#include "objects/text/OdometerCounter.h"

#include <limits>
#include <vector>

namespace tessaryn {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// One turning character of the counter.
struct Wheel {
    qsizetype index;
    int value;
    int radix;
    char16_t zero; // the character showing value 0
};

bool wheelAt(QChar ch, OdometerCounter::Countable countable, Wheel& wheel)
{
    const char16_t c = ch.unicode();
    if (countable == OdometerCounter::Countable::Digits) {
        if (c >= u'0' && c <= u'9') {
            wheel.value = c - u'0';
            wheel.radix = 10;
            wheel.zero = u'0';
            return true;
        }
        return false;
    }
    if (c >= u'a' && c <= u'z') {
        wheel.value = c - u'a';
        wheel.radix = 26;
        wheel.zero = u'a';
        return true;
    }
    if (c >= u'A' && c <= u'Z') {
        wheel.value = c - u'A';
        wheel.radix = 26;
        wheel.zero = u'A';
        return true;
    }
    return false;
}

// Wheels from the last character (least significant) to the first.
std::vector<Wheel> wheelsOf(const QString& text, OdometerCounter::Countable countable)
{
    std::vector<Wheel> wheels;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        Wheel w{i, 0, 0, 0};
        if (wheelAt(text[i], countable, w))
            wheels.push_back(w);
    }
    return wheels;
}

std::int64_t saturatingMul(std::int64_t a, std::int64_t b)
{
    if (a != 0 && b > kInt64Max / a)
        return kInt64Max;
    return a * b;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    return a > kInt64Max - b ? kInt64Max : a + b;
}

// Steps left before the counter overflows (all wheels at their highest value
// is 0 steps left), saturating at the int64 limit.
std::int64_t headroom(const std::vector<Wheel>& wheels)
{
    std::int64_t total = 0;
    std::int64_t weight = 1;
    for (const Wheel& w : wheels) {
        total = saturatingAdd(total, saturatingMul(w.radix - 1 - w.value, weight));
        weight = saturatingMul(weight, w.radix);
    }
    return total;
}

// Number of states the wheels can show, saturating.
std::int64_t capacity(const std::vector<Wheel>& wheels)
{
    std::int64_t c = 1;
    for (const Wheel& w : wheels)
        c = saturatingMul(c, w.radix);
    return c;
}

void writeWheels(QString& text, const std::vector<Wheel>& wheels)
{
    for (const Wheel& w : wheels)
        text[w.index] = QChar(static_cast<char16_t>(w.zero + w.value));
}

// Adds `steps` to the wheels; the caller knows it does not overflow.
void addWithin(QString& text, std::vector<Wheel>& wheels, std::int64_t steps)
{
    std::int64_t carry = steps;
    for (Wheel& w : wheels) {
        if (carry == 0)
            break;
        std::int64_t v = w.value + carry % w.radix;
        carry /= w.radix;
        if (v >= w.radix) {
            v -= w.radix;
            ++carry;
        }
        w.value = static_cast<int>(v);
    }
    writeWheels(text, wheels);
}

bool isCountableText(const QString& text, OdometerCounter::Countable countable)
{
    for (const QChar ch : text) {
        Wheel w{};
        if (wheelAt(ch, countable, w))
            return true;
    }
    return false;
}

} // namespace

QString OdometerCounter::addOne(const QString& text, Countable countable)
{
    return advance(text, 1, countable);
}

QString OdometerCounter::subtractOne(const QString& text, Countable countable)
{
    return advance(text, -1, countable);
}

QString OdometerCounter::advance(const QString& text, std::int64_t steps, Countable countable)
{
    QString s = text;
    if (steps < 0) {
        // Borrowing wraps within the wheels; whatever runs off the front is
        // dropped.
        std::vector<Wheel> wheels = wheelsOf(s, countable);
        // -(steps + 1) + 1 avoids negating the int64 minimum.
        std::uint64_t borrow = static_cast<std::uint64_t>(-(steps + 1)) + 1;
        for (Wheel& w : wheels) {
            if (borrow == 0)
                break;
            std::int64_t v = w.value - static_cast<std::int64_t>(borrow % w.radix);
            borrow /= w.radix;
            if (v < 0) {
                v += w.radix;
                ++borrow;
            }
            w.value = static_cast<int>(v);
        }
        writeWheels(s, wheels);
        return s;
    }

    std::int64_t remaining = steps;
    while (remaining > 0) {
        std::vector<Wheel> wheels = wheelsOf(s, countable);
        const std::int64_t room = headroom(wheels);
        if (remaining <= room) {
            addWithin(s, wheels, remaining);
            break;
        }
        // Run to the overflow: every wheel back to zero, then the text grows.
        remaining -= room + 1;
        for (Wheel& w : wheels)
            w.value = 0;
        writeWheels(s, wheels);
        const QString growth = wheels.empty() ? QStringLiteral("0001") : QStringLiteral("1");
        const bool growthAtFront = !wheels.empty();

        if (isCountableText(growth, countable)) {
            // The new characters turn too, so the counter is larger now.
            if (s.size() + growth.size() <= kMaxLength) {
                s = growthAtFront ? growth + s : s + growth;
                continue;
            }
            // No room to grow: the wheels simply wrap from here on.
            std::vector<Wheel> same = wheelsOf(s, countable);
            addWithin(s, same, remaining % capacity(same));
            break;
        }

        // The grown text has the same wheels, so it overflows again after
        // every `capacity` steps: do all those overflows at once.
        const std::int64_t cap = capacity(wheels);
        std::int64_t overflows = 1 + remaining / cap;
        remaining %= cap;
        const qsizetype room2 = (kMaxLength - s.size()) / growth.size();
        if (overflows > room2)
            overflows = std::max<qsizetype>(room2, 0);
        const QString added = growth.repeated(static_cast<qsizetype>(overflows));
        s = growthAtFront ? added + s : s + added;
        std::vector<Wheel> after = wheelsOf(s, countable);
        addWithin(s, after, remaining);
        break;
    }
    return s;
}

} // namespace tessaryn
