/*
 * Checks OdometerCounter, which counts a string like an odometer. It steps its countable
 * characters (digits or letters) and carries leftwards over any other character. stepByStep is the
 * reference: advance by n must equal n single calls of addOne for digit and letter counters. The
 * last test checks that very large counts finish and stay within kMaxLength.
 */
#include "objects/text/OdometerCounter.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using Countable = OdometerCounter::Countable;

// Reference: the counter stepped one at a time.
QString stepByStep(QString s, int steps, Countable c)
{
    for (int i = 0; i < steps; ++i)
        s = OdometerCounter::addOne(s, c);
    return s;
}

TEST(OdometerCounter, SingleStepsCarryPastOtherCharacters)
{
    // A carry past the first character grows the string: 999 becomes 1000, and in A-999 the new 1
    // goes in front of everything. A string with nothing countable gets 0001 appended.
    EXPECT_EQ(OdometerCounter::addOne("999", Countable::Digits), QStringLiteral("1000"));
    EXPECT_EQ(OdometerCounter::addOne("A-999", Countable::Digits), QStringLiteral("1A-000"));
    EXPECT_EQ(OdometerCounter::addOne("A-B", Countable::Digits), QStringLiteral("A-B0001"));
    EXPECT_EQ(OdometerCounter::addOne("", Countable::Digits), QStringLiteral("0001"));
    // Letters wrap from Z to A and keep each letter's case, and overflow also puts a digit 1 in
    // front.
    EXPECT_EQ(OdometerCounter::addOne("ZZ", Countable::Letters), QStringLiteral("1AA"));
    EXPECT_EQ(OdometerCounter::addOne("zZ", Countable::Letters), QStringLiteral("1aA"));
    EXPECT_EQ(OdometerCounter::addOne("电缆1号", Countable::Digits), QStringLiteral("电缆2号"));
    // When counting letters, digits are not countable, so 12 gets 0001 appended.
    EXPECT_EQ(OdometerCounter::addOne("12", Countable::Letters), QStringLiteral("120001"));
}

TEST(OdometerCounter, CountingDownWrapsWithoutChangingTheLength)
{
    // Counting down from all zeros wraps to all nines at the same length.
    EXPECT_EQ(OdometerCounter::subtractOne("000", Countable::Digits), QStringLiteral("999"));
    EXPECT_EQ(OdometerCounter::subtractOne("A-100", Countable::Digits), QStringLiteral("A-099"));
    EXPECT_EQ(OdometerCounter::subtractOne("aA", Countable::Letters), QStringLiteral("zZ"));
    // With nothing countable, subtractOne returns the string unchanged.
    EXPECT_EQ(OdometerCounter::subtractOne("A-B", Countable::Digits), QStringLiteral("A-B"));
    // A negative advance counts down: 05 minus 7 wraps through 00 to 98.
    EXPECT_EQ(OdometerCounter::advance("05", -7, Countable::Digits), QStringLiteral("98"));
}

TEST(OdometerCounter, AdvancingManyStepsMatchesSingleSteps)
{
    const struct {
        const char* start;
        Countable countable;
    } starts[] = {
        {"A-97", Countable::Digits}, {"X", Countable::Digits}, {"", Countable::Digits},
        {"Y", Countable::Letters},   {"1-z", Countable::Letters}, {"7", Countable::Letters},
        {"Z9Z", Countable::Letters},
    };
    for (const auto& s : starts) {
        for (int steps : {0, 1, 2, 3, 25, 26, 27, 99, 700, 1500}) {
            EXPECT_EQ(OdometerCounter::advance(s.start, steps, s.countable),
                      stepByStep(s.start, steps, s.countable))
                << s.start << " + " << steps;
        }
    }
}

TEST(OdometerCounter, HugeCountsStayBoundedAndFast)
{
    // Every step of a counter without letters appends "0001": the length stops
    // at the limit instead of exhausting memory.
    const QString grown = OdometerCounter::advance("7", 2'000'000'000, Countable::Letters);
    EXPECT_LE(grown.size(), OdometerCounter::kMaxLength);
    EXPECT_TRUE(grown.startsWith(QStringLiteral("70001")));

    // One trillion steps needs 64-bit arithmetic and gives exactly 13 digits.
    EXPECT_EQ(OdometerCounter::advance("0", 1'000'000'000'000LL, Countable::Digits),
              QStringLiteral("1000000000000"));
    // INT64_MIN, whose negation overflows, still gives a three-character result.
    EXPECT_EQ(OdometerCounter::advance("000", INT64_MIN, Countable::Digits).size(), 3);
}

} // namespace
} // namespace tessaryn
