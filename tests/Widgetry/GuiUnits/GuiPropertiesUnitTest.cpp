#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Network/State.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/Localization/Language.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

using namespace Zorv::GuiUnits;
using namespace Zorv::System;

namespace {

class GuiPropertiesUnitTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    GuiPropertiesUnitTest() : properties_(new GuiPropertiesUnit("Properties"))
    {
        Node("App").AddChildUnit(properties_);
    }

    // A change unit for property (empty: every property) that records "<label>:<name>=<value>".
    void Subscribe(QString const& label, QString const& property)
    {
        Delegate<void(QString const&, QVariant const&)> const record([this, label](QString const& name,
                                                                                  QVariant const& value) {
            calls_ << label + ":" + name + "=" + (value.isValid() ? value.toString() : "<removed>");
        });
        Node("App.Properties.Events.PropertyChanged")
            .AddChildUnit(new GuiPropertyChangeUnit(label, property, record));
    }

    GuiPropertiesUnit* properties_;
};

TEST_F(GuiPropertiesUnitTest, WritesNotifyOnARealChangeAndEveryRemoval)
{
    struct Case
    {
        char const* name;
        QVariant stored; // invalid: absent
        QVariant written;
        bool notified;
        QVariant storedAfter;
    };
    Case const cases[] = {
        {"equal value and type", 5, 5, false, 5},
        {"int 1 then bool true", 1, true, true, true},
        {"a new value", 5, 6, true, 6},
        {"a first value", QVariant(), QString("x"), true, QString("x")},
        {"removing a present property", 5, QVariant(), true, QVariant()},
        {"removing an absent property", QVariant(), QVariant(), true, QVariant()},
        {"an empty text is stored", QString("x"), QString(""), true, QString("")},
        {"a null text removes", QString("x"), QString(), true, QVariant()},
        {"an equal empty text", QString(""), QString(""), false, QString("")},
        {"an equal date-time", QDateTime::fromSecsSinceEpoch(100), QDateTime::fromSecsSinceEpoch(100), false,
         QDateTime::fromSecsSinceEpoch(100)},
    };
    Subscribe("watch", "");
    for (Case const& c : cases)
    {
        properties_->RemoveProperty("P");
        if (c.stored.isValid())
            properties_->SetPropertyVariant("P", c.stored);
        calls_.clear();

        properties_->SetPropertyVariant("P", c.written);

        EXPECT_EQ(calls_.size(), c.notified ? 1 : 0) << c.name;
        EXPECT_EQ(properties_->HasProperty("P"), c.storedAfter.isValid()) << c.name;
        EXPECT_EQ(properties_->GetPropertyVariant("P"), c.storedAfter) << c.name;
        EXPECT_EQ(properties_->GetPropertyVariant("P").userType(), c.storedAfter.userType()) << c.name;
    }
}

TEST_F(GuiPropertiesUnitTest, TypedWritesKeepTheirStoredForms)
{
    using Zorv::Network::NETWORK_TECHNOLOGIES;
    Subscribe("watch", "");
    properties_->SetProperty("Language", Zorv::Localization::LANGUAGE_Russian);
    properties_->SetProperty("AppState", Zorv::Network::APP_STATE_ServiceStopped);
    properties_->SetProperty("Since", DateTime(1000));
    properties_->SetProperty("Technologies", NETWORK_TECHNOLOGIES(Zorv::Network::NETWORK_TECHNOLOGY_Lte));
    properties_->SetProperty("Port", static_cast<unsigned short>(8080));
    ASSERT_EQ(calls_.size(), 5);

    EXPECT_EQ(properties_->GetPropertyVariant("Language"), QVariant(2));
    EXPECT_EQ(properties_->GetPropertyVariant("AppState"), QVariant(1));
    EXPECT_EQ(properties_->GetPropertyVariant("Since"), QVariant(QDateTime::fromSecsSinceEpoch(1000)));
    EXPECT_STREQ(properties_->GetPropertyVariant("Technologies").typeName(), "QFlags<Zorv::Network::NETWORK_TECHNOLOGY>");
    EXPECT_EQ(properties_->GetPropertyVariant("Port").userType(), QMetaType::UShort);

    properties_->SetProperty("Language", Zorv::Localization::LANGUAGE_Russian);
    properties_->SetProperty("Since", DateTime(1000));
    properties_->SetProperty("Technologies", NETWORK_TECHNOLOGIES(Zorv::Network::NETWORK_TECHNOLOGY_Lte));
    EXPECT_EQ(calls_.size(), 5);
    properties_->SetProperty("Technologies", NETWORK_TECHNOLOGIES(Zorv::Network::NETWORK_TECHNOLOGY_3g));
    EXPECT_EQ(calls_.size(), 6);

    EXPECT_EQ(properties_->GetProperty<Zorv::Localization::LANGUAGE>("Language"), Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(properties_->GetProperty<DateTime>("Since"), DateTime(1000));
    EXPECT_EQ(properties_->GetProperty<DateTime>("Absent").GetSeconds(), 259201);
    EXPECT_EQ(properties_->GetProperty<NETWORK_TECHNOLOGIES>("Technologies"),
              NETWORK_TECHNOLOGIES(Zorv::Network::NETWORK_TECHNOLOGY_3g));
    EXPECT_EQ(properties_->GetProperty<int>("Since"), 0);
    EXPECT_EQ(properties_->GetProperty<QString>("Language"), "2");
    EXPECT_EQ(properties_->GetProperty<double>("Port"), 8080.0);
    EXPECT_EQ(properties_->GetProperty<long long>("Absent"), 0);
}

TEST_F(GuiPropertiesUnitTest, HandlersOfThePropertyRunBeforeGeneralOnesAndLateOnesAreCollected)
{
    Subscribe("all", "");
    Subscribe("signal", "SignalQuality");
    Subscribe("other", "Other");
    properties_->SetProperty("SignalQuality", 3);
    Subscribe("late", "SignalQuality");
    properties_->RemoveProperty("SignalQuality");

    EXPECT_EQ(calls_, QStringList({"signal:SignalQuality=3", "all:SignalQuality=3", "signal:SignalQuality=<removed>",
                                   "late:SignalQuality=<removed>", "all:SignalQuality=<removed>"}));
    EXPECT_TRUE(Node("App.Properties.Events.PropertyChanged.signal_SignalQuality").GetUnit() != nullptr);
}

TEST_F(GuiPropertiesUnitTest, AThrowingHandlerLeavesTheOthersAndTheWriteIntact)
{
    Subscribe("first", "");
    Node("App.Properties.Events.PropertyChanged")
        .AddChildUnit(new GuiPropertyChangeUnit(properties_, "", Delegate<void()>([] { throw 0; })));
    Subscribe("last", "");

    properties_->SetProperty("IsVisible", true);

    EXPECT_EQ(calls_, QStringList({"first:IsVisible=true", "last:IsVisible=true"}));
    EXPECT_TRUE(properties_->GetProperty<bool>("IsVisible"));
    QStringList const errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains("\"App.Properties.Events.PropertyChanged.App_Properties\""));
}

} // namespace
