#pragma once

#include "Basis/System/Delegate.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QString>
#include <QVector>

class QXmlStreamReader;

namespace Zorv {
namespace Update {
namespace Private {

// Where a member's text lies in the reader's kept text: nested members share
// the text they hold, so each character of the document is kept once.
struct KeptSpan
{
    int begin = 0;
    int end = 0;
};

// The name lies in the reader's kept names, the value in its kept text.
struct KeptConstraint
{
    KeptSpan name;
    KeptSpan value;
};

// What the registry reads of one EntryAction, Item or Cert, each child
// element taken as it closes: of a repeated field the last counts, of a type
// or an install condition the last that names one.
struct KeptMember
{
    KeptSpan text;
    QString id; // a Cert's attribute
    KeptSpan command;
    KeptSpan itemId;
    KeptSpan version;
    bool hasVersion = false;
    KeptSpan md5;
    KeptSpan typeText;
    ITEM_TYPE type = ITEM_TYPE_Unknown;
    KeptSpan path;
    ITEM_INSTALL_CONDITION installCondition = ITEM_INSTALL_CONDITION_Setup;
    bool isHiddenUpdate = false;
    KeptSpan signature;
    QString signatureId;
    QVector<KeptConstraint> constraints;
    bool hasTooManyConstraints = false;
    // In a document with a document type, its id or its signature's spells
    // a reference: one the document does not declare, which the DOM builder
    // dropped, cannot be told from "&amp;" spelled out.
    bool idMayHoldUndeclaredEntity = false;
};

// Reads a registry document in one pass and keeps only what the registry
// reads of it: the sections are counted over the whole document and their
// members kept at any depth below the one section of their name, up to the
// section's limit. Past it, or at a second section of the name, the section
// keeps nothing more; the rest is read only to count and to find a parse
// error. Text as the DOM builder gives it, which drops a text of spaces alone
// (QChar::isSpace). The cancel is asked as CancelableXmlStream does.
class CatalogueReader
{
public:
    enum SECTION : int
    {
        SECTION_EntryActions = 0,
        SECTION_Items = 1,
        SECTION_Certificates = 2,
        SECTION_Count = 3
    };

    // False when the cancel came before the end.
    bool Read(QString const& xml, System::Delegate<bool()> const& isCanceled);

    bool HasError() const { return !error_.isNull(); }
    QString const& GetError() const { return error_; }
    long long GetErrorLine() const { return errorLine_; }
    long long GetErrorColumn() const { return errorColumn_; }
    QString const& GetRootName() const { return rootName_; }
    int GetSectionCount(SECTION section) const { return sections_[section].count; }
    int GetMemberCount(SECTION section) const { return sections_[section].memberCount; }
    QVector<KeptMember> const& GetMembers(SECTION section) const { return sections_[section].members; }
    QString Text(KeptSpan span) const { return kept_.mid(span.begin, span.end - span.begin); }
    QString Name(KeptSpan span) const { return names_.mid(span.begin, span.end - span.begin); }
    // Case is ignored in the texts of a type and an install condition.
    bool IsText(KeptSpan span, char const* expected) const;
    // Never more than the document's own length.
    int GetKeptLength() const { return kept_.size(); }

private:
    enum FIELD : int
    {
        FIELD_None,
        FIELD_Command,
        FIELD_Id,
        FIELD_Version,
        FIELD_Md5,
        FIELD_Type,
        FIELD_Path,
        FIELD_InstallCondition,
        FIELD_HiddenUpdate,
        FIELD_Signature,
        FIELD_Constraints
    };

    struct Section
    {
        int count = 0;
        int openAt = 0; // the depth of the first one while it is open
        int memberCount = 0;
        bool keeps = true;
        QVector<KeptMember> members;
    };

    // What one open element is to the registry; an element may be a member
    // and a field or constraint of an outer member at once.
    struct Frame
    {
        int begin = 0;
        int memberSection = -1;
        int member = -1;
        int ownerSection = -1;
        int owner = -1;
        FIELD field = FIELD_None;
        bool isConstraint = false;
        QString name;
        QString attributeId;
    };

    void KeepText(QStringRef const& text);
    void EndText();
    void Start(QXmlStreamReader const& stream);
    void End();
    void OpenSection(QString const& name, int depth);
    void OpenMember(QString const& name, int depth, Frame& frame);
    static FIELD FieldOf(int section, QString const& name);
    KeptMember* Member(int section, int index);
    void CloseField(Frame const& frame, KeptSpan span);
    void CloseConstraint(Frame const& frame, KeptSpan span);

    QString error_;
    long long errorLine_ = 0;
    long long errorColumn_ = 0;
    QString rootName_;
    Section sections_[SECTION_Count];
    QVector<Frame> open_;
    int openMembers_ = 0;
    bool hasDocumentType_ = false;
    QString kept_;
    // Where the text being read began in the kept text, -1 outside one.
    int textBegin_ = -1;
    bool textIsSpace_ = true;
    // One text for every constraint name: a catalogue may name some
    // hundred thousand, each then no allocation of its own.
    QString names_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
