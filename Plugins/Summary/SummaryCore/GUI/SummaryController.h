#pragma once

#include "AgentFrame/Support/SummaryKind.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryState.h"
#include "Widgetry/Localization/Localizable.h"

#include <QString>

class QWidget;

namespace Zorv {
namespace GUI {

// Binds the summary form to the report generator: follows the generator's
// App events and the form's controls, switches the form's state and views,
// steps the progress animation while the form is collecting or sending, and
// puts the summary button on the About tab. GUI thread only.
class SummaryController : public Localization::Localizable
{
public:
    // Adds its units and creates the generator.
    SummaryController();
    // Disposes the view timer and deletes the generator, which waits for its runs.
    ~SummaryController() override;
    SummaryController(SummaryController const&) = delete;
    SummaryController& operator=(SummaryController const&) = delete;

    void updateLocalization() override {}

    Support::GuiUnits::SUMMARY_STATE GetState() const { return state_; }

private:
    void AddUnits();

    void cancelCollecting();
    void app_lockRaised(bool locked);
    void SummaryGenerator_SummaryCollectingStarted(int kind);
    void SummaryGenerator_SummarySendingStarted(int kind);
    void SummaryGenerator_SummarySendingFailed(int kind);
    void SummaryGenerator_SummarySendingCompleted(int kind, QString const& reportId);
    void Form_Created(QWidget* form);
    void Form_UrlLabel_LinkClicked();
    void View_ShowSummaryButton_Clicked();
    void View_CancelButton_Clicked();
    void AboutTab_Created();
    void tab_summaryRaised();

    void setCollectingState(Support::SUMMARY_KIND kind);
    void setSendingFailedState();
    void setSendingCanceledState();
    void setSendingResultState(QString const& reportId);
    void setState(Support::GuiUnits::SUMMARY_STATE state);
    static bool isProgressState(Support::GuiUnits::SUMMARY_STATE state);
    void startViewTimer(int interval);
    void stopViewTimer();
    void TimerRoutine();
    void showForm();
    void hideForm();

    Support::GuiUnits::SUMMARY_STATE state_;
    unsigned int viewTimerId_;
    bool viewTimerRunning_;
};

} // namespace GUI
} // namespace Zorv
