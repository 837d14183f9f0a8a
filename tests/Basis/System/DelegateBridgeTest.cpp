/*
 * Checks how handlers with typed parameters are called with variants or script values. The fixture
 * wraps lambdas as DynamicDelegate objects and keeps them by name in handlers_; CallAllWays runs
 * one of them through InvokeVariant, then through InvokeScriptable with a script's arguments
 * object, then with a list of script values. The lambdas write what they received to calls_ as
 * text, so the three ways can be compared in one string. The remaining tests cover results, strict
 * argument counting, a message kind that ends the call, and the packing of typed arguments into
 * variants.
 */
#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/DynamicDelegate.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/ScriptingHostFixture.h"

#include <QMap>

using namespace Zorv::Network;
using namespace Zorv::System;
using Zorv::Statistics::AgentRawStatistics;

namespace {

// Turns a message into text that can be compared. A null pointer gives "null", which stays
// distinct from an empty message, "kind 0 {}"; the message cases depend on that difference.
QString DescribeMessage(QSharedPointer<Message> const& message)
{
    if (message.isNull())
        return "null";
    QStringList properties;
    Message::PropertyMap const map = message->ToVariantMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        properties << it.key() + "=" + it.value().toString();
    return "kind " + QString::number(message->GetKind()) + " {" + properties.join(',') + "}";
}

// Handlers with the action signatures of the agent, each recording what it got.
class DelegateBridgeTest : public Zorv::Testing::ScriptingHostFixture
{
protected:
    // Registers handlers that differ in their parameter types, since those types decide which
    // conversion runs. A null text is written as <null>, because it would otherwise look the same
    // as an empty one in the joined result.
    DelegateBridgeTest()
    {
        Add<void(QString const&)>("text", [this](QString const& text) { Got(text.isNull() ? "<null>" : text); });
        Add<void(QString const&, bool)>("textBool", [this](QString const& text, bool flag) {
            Got(text + "," + (flag ? "true" : "false"));
        });
        Add<void(unsigned int)>("uint", [this](unsigned int value) { Got(QString::number(value)); });
        Add<void(DEVICE_CONNECTION_MODE_PREFERENCE)>(
            "enum", [this](DEVICE_CONNECTION_MODE_PREFERENCE value) { Got(QString::number(value)); });
        // The brackets make an empty list visible as [].
        Add<void(QStringList const&)>("list", [this](QStringList const& list) { Got("[" + list.join('|') + "]"); });
        Add<void(QSharedPointer<Message>)>("message",
                                           [this](QSharedPointer<Message> message) { Got(DescribeMessage(message)); });
        Add<void(NetworkProfile const&)>("profile", [this](NetworkProfile const& profile) {
            Got(profile.id + "/" + profile.apn);
        });
        // Only the time is recorded; the text is there to put the date in second place, where a
        // call can leave it out.
        Add<void(QString const&, DateTime)>("dateTime", [this](QString const&, DateTime time) {
            Got(QString::number(time.GetSeconds()));
        });
        Add<void(QMap<unsigned int, QString> const&)>("networks", [this](QMap<unsigned int, QString> const& map) {
            QStringList entries;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                entries << QString::number(it.key()) + ":" + it.value();
            Got(entries.join(','));
        });
        // Records the type the variant arrived with, not its value.
        Add<void(QVariant const&)>("variant", [this](QVariant const& value) { Got(value.typeName()); });
        // Returns a bool that depends on the argument, so the result test can follow a value in
        // both directions.
        Add<bool(AgentRawStatistics const&)>("statistics", [this](AgentRawStatistics const& statistics) {
            Got(QString::number(statistics.OpenCount_MainWindowFromTrayIcon));
            return statistics.OpenCount_MainWindowFromTrayIcon > 0;
        });
        Add<QString(QString const&)>("encrypt", [this](QString const& text) {
            Got(text);
            return "<" + text + ">";
        });
    }

    // The signature is spelled out by the caller because it fixes the parameter types that
    // arguments are converted to; the lambda's own type is only wrapped. Adding a name twice would
    // replace the earlier handler.
    template <typename Signature, typename F>
    void Add(char const* name, F function)
    {
        handlers_.insert(name, DynamicDelegate(Delegate<Signature>(function)));
    }

    void Got(QString const& text) { calls_ << text; }

    // Calls through the three bridges with the same arguments and gives what
    // the handler got each time, joined by " ; ".
    QString CallAllWays(char const* handler, QString const& scriptArguments, QList<QVariant> const& variants,
                        QStringList* results = nullptr)
    {
        // Leaves only the calls made below, whose order is the order of the parts in the expected
        // text.
        calls_.clear();
        QSharedPointer<DynamicDelegateBase> const target = handlers_.value(handler);
        QScriptEngine* engine = host_.getEngine();
        // The script text is pasted into a call that returns its own arguments object, and below
        // it into an array literal. It is evaluated twice, so objects written in it are separate
        // for the two script bridges.
        QScriptValue const argumentsObject = Evaluate("(function () { return arguments; })(" + scriptArguments + ")");
        QScriptValue const array = Evaluate("[" + scriptArguments + "]");
        QList<QScriptValue> list;
        // An empty argument text gives [], whose length of 0 leaves the list empty.
        for (quint32 i = 0; i < array.property("length").toUInt32(); ++i)
            list << array.property(i);
        // False turns strict counting off, so missing and surplus arguments are tolerated here and
        // in the list call.
        QVariant const viaVariant = target->InvokeVariant(variants, false);
        QScriptValue const viaObject = target->InvokeScriptable(engine, argumentsObject);
        QScriptValue const viaList = target->InvokeScriptable(engine, list, false);
        // The results are noted in three forms: the variant's type name, the text of the second
        // result, and whether the third is a bool. The statistics handler therefore gives "bool",
        // "true", "bool".
        if (results != nullptr)
            *results = QStringList({viaVariant.typeName(), viaObject.toString(), viaList.isBool() ? "bool" : "other"});
        return calls_.join(" ; ");
    }

    QMap<QString, QSharedPointer<DynamicDelegateBase>> handlers_;
    QStringList calls_;
};

TEST_F(DelegateBridgeTest, ArgumentsConvertToTheHandlersParameterTypes)
{
    struct Case
    {
        // Script source placed between the parentheses of a call, so commas separate arguments and
        // an empty string means none.
        char const* handler;
        char const* script;
        // The same arguments as script, written by hand for the variant bridge.
        QList<QVariant> variants;
        char const* expected; // variant ; arguments object ; script list
    };
    QVariantMap const sms{{"address", "+7900"}, {"content", "hi"}};
    QVariantMap const ussd{{"kind", 6}, {"content", "*100#"}};
    // A missing argument becomes its type's default: a null text, false, 0, an empty list, or
    // 259201 seconds, which is DateTime's minimum. The message handler is the exception, where no
    // argument gives null through variants but an empty message through both script ways. Surplus
    // arguments and unknown properties are dropped, 2.9 is cut to 2 for the enum, and new
    // Date(5000) is in milliseconds and so gives 5. The network key 'x' is not a number and
    // becomes 0, which sorts first in the map.
    Case const cases[] = {
        {"text", "", {}, "<null> ; <null> ; <null>"},
        {"text", "undefined", {QVariant()}, "<null> ; <null> ; <null>"},
        {"text", "7", {7}, "7 ; 7 ; 7"},
        {"textBool", "'a', true, 'surplus'", {"a", true, "surplus"}, "a,true ; a,true ; a,true"},
        {"textBool", "'a'", {"a"}, "a,false ; a,false ; a,false"},
        {"uint", "", {}, "0 ; 0 ; 0"},
        {"uint", "4000000000", {4000000000u}, "4000000000 ; 4000000000 ; 4000000000"},
        {"enum", "2.9", {2}, "2 ; 2 ; 2"},
        {"enum", "7", {7}, "7 ; 7 ; 7"},
        {"list", "['a', 'b']", {QStringList({"a", "b"})}, "[a|b] ; [a|b] ; [a|b]"},
        {"list", "", {}, "[] ; [] ; []"},
        {"message", "null", {QVariant()}, "null ; null ; null"},
        {"message", "", {}, "null ; kind 0 {} ; kind 0 {}"},
        {"message", "{address: '+7900', content: 'hi'}", {sms}, "kind 0 {address=+7900,content=hi} ; "
                                                                 "kind 0 {address=+7900,content=hi} ; "
                                                                 "kind 0 {address=+7900,content=hi}"},
        {"message", "{kind: 6, content: '*100#'}", {ussd}, "kind 6 {content=*100#,kind=6} ; "
                                                          "kind 6 {content=*100#,kind=6} ; "
                                                          "kind 6 {content=*100#,kind=6}"},
        {"profile", "{id: 'p1', apn: 'internet', extra: 1}", {QVariantMap{{"id", "p1"}, {"apn", "internet"}}},
         "p1/internet ; p1/internet ; p1/internet"},
        {"profile", "", {}, "/ ; / ; /"},
        {"dateTime", "'t', new Date(5000)", {"t", QDateTime::fromMSecsSinceEpoch(5000)}, "5 ; 5 ; 5"},
        {"dateTime", "'t'", {"t"}, "259201 ; 259201 ; 259201"},
        {"networks", "{'250': 'MTS', 'x': 'Other', '1': 'One'}",
         {QVariantMap{{"250", "MTS"}, {"x", "Other"}, {"1", "One"}}}, "0:Other,1:One,250:MTS ; "
                                                                     "0:Other,1:One,250:MTS ; 0:Other,1:One,250:MTS"},
        {"variant", "'a'", {"a"}, "QString ; QString ; QString"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CallAllWays(c.handler, c.script, c.variants), c.expected) << c.handler << "(" << c.script << ")";
}

TEST_F(DelegateBridgeTest, ResultsComeBackTypedAndStrictCountingCallsNothing)
{
    QStringList results;
    EXPECT_EQ(CallAllWays("statistics", "{OpenCount_MainWindowFromTrayIcon: 3}",
                          {QVariantMap{{"OpenCount_MainWindowFromTrayIcon", 3}}}, &results),
              "3 ; 3 ; 3");
    EXPECT_EQ(results, QStringList({"bool", "true", "bool"}));
    EXPECT_EQ(CallAllWays("encrypt", "'x'", {"x"}, &results), "x ; x ; x");
    EXPECT_EQ(results, QStringList({"QString", "<x>", "other"}));
    EXPECT_TRUE(Evaluate("1").engine() != nullptr);
    EXPECT_TRUE(handlers_.value("encrypt")->InvokeScriptable(host_.getEngine(), {QScriptValue("y")}, false).isString());
    // Without an engine the text result comes back as an invalid script value.
    EXPECT_FALSE(handlers_.value("encrypt")->InvokeScriptable(nullptr, {QScriptValue("y")}, false).isValid());

    // Has to exist before the calls with a wrong count, because it collects the reports they
    // raise.
    Zorv::Testing::AssertRecorder asserts;
    calls_.clear();
    // One argument for two parameters is refused under strict counting: the variant way returns an
    // invalid value, the script way undefined, and the handler is not reached.
    EXPECT_FALSE(handlers_.value("textBool")->InvokeVariant({"a"}, true).isValid());
    EXPECT_TRUE(handlers_.value("textBool")->InvokeScriptable(host_.getEngine(), {QScriptValue("a")}, true).isUndefined());
    EXPECT_TRUE(calls_.isEmpty());
    ASSERT_EQ(asserts.GetReports().size(), 2);
    for (QString const& report : asserts.GetReports())
        EXPECT_TRUE(report.contains("isStrictArgsCount && args.length() != DELEGATE_NUM_ARGS")) << report.toStdString();
    // A void handler also gives an invalid variant, so the result alone does not tell a refused
    // call from a completed one. The entry in calls_ and the unchanged number of reports do.
    EXPECT_FALSE(handlers_.value("textBool")->InvokeVariant({"a", true}, true).isValid());
    EXPECT_EQ(calls_, QStringList({"a,true"}));
    EXPECT_EQ(asserts.GetReports().size(), 2);
}

TEST_F(DelegateBridgeTest, AMessageOfAnUnknownKindEndsTheCallWithoutTheHandler)
{
    QSharedPointer<DynamicDelegateBase> const target = handlers_.value("message");
    // Converting the argument throws an int before the handler runs, so calls_ stays empty. In the
    // script call a plain array takes the place of the arguments object.
    EXPECT_THROW(target->InvokeVariant({QVariantMap{{"kind", 11}}}, false), int);
    EXPECT_THROW(target->InvokeScriptable(host_.getEngine(), Evaluate("[{kind: -1}]")), int);
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(DelegateBridgeTest, ArgumentsPackIntoVariantsByType)
{
    auto message = Message::Create(Zorv::Network::MESSAGE_KIND_IncomingUssd);
    message->SetContent("balance");
    QVector<QSharedPointer<Message>> const messages{message, message};
    // Enums pack as int, a DateTime as QDateTime, a message as a map and a vector of messages as a
    // list. A null message becomes an invalid variant, so it still holds its place among the
    // arguments.
    QList<QVariant> const packed = variant_args(QString("a"), true, 5, Zorv::Network::DEVICE_CONNECTION_MODE_PREFERENCE(3),
                                                DateTime(7), message, QSharedPointer<Message>(), messages, 9u,
                                                QStringList({"x"}));
    QStringList types;
    for (QVariant const& value : packed)
        types << (value.isValid() ? value.typeName() : "invalid");
    EXPECT_EQ(types, QStringList({"QString", "bool", "int", "int", "QDateTime", "QVariantMap", "invalid",
                                  "QVariantList", "uint", "QStringList"}));
    EXPECT_EQ(packed.at(4).toDateTime().toSecsSinceEpoch(), 7);
    // The packed map has to convert back to a message with the same kind and properties.
    EXPECT_EQ(DescribeMessage(VariantConverter<QSharedPointer<Message>>::FromVariant(packed.at(5))),
              DescribeMessage(message));
    EXPECT_EQ(VariantConverter<QVector<QSharedPointer<Message>>>::FromVariant(packed.at(7)).size(), 2);
    // The null and the empty object count as elements too, so positions are kept.
    EXPECT_EQ(VariantConverter<QVector<QSharedPointer<Message>>>::FromScriptable(Evaluate("[{kind: 7}, null, {}]")).size(),
              3);
    // An object that merely has a length of 0 reads as an empty array.
    EXPECT_TRUE(VariantConverter<QVector<QSharedPointer<Message>>>::FromScriptable(Evaluate("({length: 0})")).isEmpty());
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template parameters.
    EXPECT_EQ((VariantConverter<QMap<unsigned int, QString>>::KeyFromString("12")), 12u);
    EXPECT_EQ(VariantConverter<QVariantMap>::Id("Key"), "Key");
}

} // namespace
