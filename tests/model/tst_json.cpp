// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json.h"

#include <QTest>

#include <limits>

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void indentedLayout();
    void emptyContainersAndLists();
    void compactLayout();
    void stringEscapesOnUtf8();
    void numbersKeepNoTrailingZeros();
    void numberText_data();
    void numberText();
    void parseSkipsBomAndIgnoresTrailingText();
    void parseRejects_data();
    void parseRejects();
    void parseAcceptsEscapedApostrophe();
    void parseReadsWhatBrowsersRead_data();
    void parseReadsWhatBrowsersRead();
    void parseKeepsMemberOrder();
};

// The indented layout writes CRLF line ends, two spaces per level and no space after a colon.
// Assigning to root["b"]["c"] creates b as a nested object, and members keep the order they were
// added in.
void TestJson::indentedLayout()
{
    Json root = Json::object();
    root["a"] = 1;
    root["b"]["c"] = 2;
    QCOMPARE(QByteArray::fromStdString(writeJson(root, JsonLayout::Indented)),
             QByteArray("{\r\n  \"a\":1,\r\n  \"b\":{\r\n    \"c\":2\r\n  }\r\n}"));
}

// An empty object or array stays on one line as {} or [] even when indented, while a non-empty
// array puts each item on its own line.
void TestJson::emptyContainersAndLists()
{
    Json root = Json::object();
    root["o"] = Json::object();
    root["l"] = Json::array({1, "x"});
    root["e"] = Json::array();
    QCOMPARE(QByteArray::fromStdString(writeJson(root, JsonLayout::Indented)),
             QByteArray("{\r\n  \"o\":{},\r\n  \"l\":[\r\n    1,\r\n    \"x\"\r\n  ],\r\n  \"e\":[]\r\n}"));
    // An empty root gives just "{}" with no line break.
    QCOMPARE(writeJson(Json::object(), JsonLayout::Indented), std::string("{}"));
}

// The default layout is compact, with no whitespace at all.
void TestJson::compactLayout()
{
    Json root = Json::object();
    root["t"] = true;
    root["f"] = false;
    root["n"] = nullptr;
    root["s"] = "x";
    root["list"] = Json::array({1.5, -8});
    QCOMPARE(writeJson(root), std::string(R"({"t":true,"f":false,"n":null,"s":"x","list":[1.5,-8]})"));
}

void TestJson::stringEscapesOnUtf8()
{
    Json root = Json::object();
    root["s"] = std::string("a/b\"c\\\t\x01 é");
    QCOMPARE(writeJson(root), std::string("{\"s\":\"a\\/b\\\"c\\\\\\t\\u0001 é\"}"));
}

// Whole doubles print without ".0", and 1e21 prints in exponent form with an explicit sign.
void TestJson::numbersKeepNoTrailingZeros()
{
    Json root = Json::object();
    root["a"] = 1.0;
    root["b"] = 0.5;
    root["c"] = 2.50;
    root["d"] = 1e21;
    QCOMPARE(writeJson(root), std::string(R"({"a":1,"b":0.5,"c":2.5,"d":1e+21})"));
}

// Values from 0.00001 upward print as plain decimals and smaller ones in exponent form. A value
// just under a threshold that rounds up to it prints plainly, and negative zero and infinity print
// as 0.
void TestJson::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("small plain") << 0.00005 << QStringLiteral("0.00005");
    QTest::newRow("negative small") << -0.000075 << QStringLiteral("-0.000075");
    QTest::newRow("smallest plain") << 0.00001 << QStringLiteral("0.00001");
    QTest::newRow("many digits") << 0.0000123456789012345
                                 << QStringLiteral("0.0000123456789012345");
    QTest::newRow("rounds up to 0.00001") << 9.999999999999999e-06 << QStringLiteral("0.00001");
    QTest::newRow("rounds up to 0.0001") << 9.9999999999999986e-05 << QStringLiteral("0.0001");
    QTest::newRow("0.0001") << 0.0001 << QStringLiteral("0.0001");
    // 0.000009 is below 0.00001, so it switches to exponent form with a two-digit exponent.
    QTest::newRow("below 0.00001") << 0.000009 << QStringLiteral("9e-06");
    QTest::newRow("tiny") << -1.5e-300 << QStringLiteral("-1.5e-300");
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("0");
}

void TestJson::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::numberText(value), text);
    // The file writer uses the same text.
    QCOMPARE(QString::fromStdString(writeJson(Json(value))), text);
}

void TestJson::parseSkipsBomAndIgnoresTrailingText()
{
    // The UTF-8 mark and leading spaces are skipped; everything after the first complete value,
    // here ");" and the rest, is ignored.
    const auto value = parseJson(QByteArray("\xEF\xBB\xBF  {\"a\":1});\r\nrubbish"));
    QVERIFY(value.has_value());
    QCOMPARE(value->at("a").get<int>(), 1);
}

void TestJson::parseRejects_data()
{
    // Each input must give no value: empty input, a value cut off, text that is not JSON, and a
    // mark with nothing after it.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray("{\"a\":{\"b\":1");
    QTest::newRow("garbage") << QByteArray("ctv5");
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF");
}

void TestJson::parseRejects()
{
    QFETCH(QByteArray, text);
    QVERIFY(!parseJson(text).has_value());
}

void TestJson::parseAcceptsEscapedApostrophe()
{
    // \' is read as an apostrophe, while an escaped backslash followed by an apostrophe stays a
    // backslash and then an apostrophe.
    const auto value = parseJson(QByteArray(R"({"a":"it\'s \\' \"q\""})"));
    QVERIFY(value.has_value());
    QCOMPARE(value->at("a").get<std::string>(), std::string("it's \\' \"q\""));
}

// Each input is parsed and written back, so the output shows what was read. Unpaired surrogate
// escapes and invalid UTF-8 become U+FFFD, a proper pair becomes one four-byte character, and
// numbers out of double range become the largest finite double or zero.
void TestJson::parseReadsWhatBrowsersRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");
    const QByteArray fffd = "\xEF\xBF\xBD";
    QTest::newRow("lone high surrogate")
        << QByteArray(R"({"a":"x\ud83dy"})") << "{\"a\":\"x" + fffd + "y\"}";
    QTest::newRow("lone low surrogate")
        << QByteArray(R"({"a":"\uDE00"})") << "{\"a\":\"" + fffd + "\"}";
    // A high surrogate followed by an escape that is not a low surrogate becomes U+FFFD on its
    // own, and the following A is kept.
    QTest::newRow("high before a letter")
        << QByteArray(R"({"a":"\uD83D\u0041"})") << "{\"a\":\"" + fffd + "A\"}";
    QTest::newRow("surrogate pair stays") << QByteArray(R"({"a":"\ud83d\ude00","b":"\ud83d"})")
                                          << "{\"a\":\"\xF0\x9F\x98\x80\",\"b\":\"" + fffd + "\"}";
    QTest::newRow("escaped backslash before u") << QByteArray(R"({"a":"\\ud83d","b":"\ud83d"})")
                                                << R"({"a":"\\ud83d","b":")" + fffd + "\"}";
    QTest::newRow("invalid UTF-8")
        << QByteArray("{\"a\":\"\xC3\x28\"}") << "{\"a\":\"" + fffd + "(\"}";
    QTest::newRow("invalid UTF-8 and a surrogate")
        << QByteArray("{\"a\":\"\xFF\\udbff\"}") << "{\"a\":\"" + fffd + fffd + "\"}";
    // Only numbers are clamped; the string "1e400" is untouched, and the largest double is written
    // with 15 significant digits.
    QTest::newRow("number too large")
        << QByteArray(R"({"a":1e400,"b":-123.5e9999,"c":"1e400"})")
        << QByteArray(R"({"a":1.79769313486232e+308,"b":-1.79769313486232e+308,"c":"1e400"})");
    QTest::newRow("number too small") << QByteArray(R"({"a":1e-400,"b":1e400})")
                                      << QByteArray(R"({"a":0,"b":1.79769313486232e+308})");
    // 0.000123e310 is 1.23e306 and fits, so the mantissa's digits must be counted with the
    // exponent before deciding on overflow; 12345e305 is 1.2345e309 and clamps.
    QTest::newRow("long mantissa too large") << QByteArray(R"([0.000123e310,12345e305])")
                                             << QByteArray(R"([1.23e+306,1.79769313486232e+308])");
}

void TestJson::parseReadsWhatBrowsersRead()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    const auto value = parseJson(text);
    QVERIFY(value.has_value());
    QCOMPARE(QByteArray::fromStdString(writeJson(*value)), written);
}

// Members are written back in the order they were read, not sorted by key.
void TestJson::parseKeepsMemberOrder()
{
    const auto value = parseJson(QByteArray(R"({"z":1,"a":2,"m":3})"));
    QVERIFY(value.has_value());
    QCOMPARE(writeJson(*value), std::string(R"({"z":1,"a":2,"m":3})"));
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
