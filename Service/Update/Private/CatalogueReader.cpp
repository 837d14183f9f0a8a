/*
 * Turns the XML tokens of a registry document into members whose fields are spans of one growing
 * string. Read passes the tokens on: text goes to the end of kept_, an opened element pushes a
 * Frame on open_ that says what it is to its parent, and a closed one pops it and gives the span
 * since its begin to the member it belongs to. Frames hold a section and an index, never a
 * pointer, because a section may drop its members while their elements are still open. Nothing is
 * reset between documents, so a reader serves one Read.
 */
#include "Service/Update/Private/CatalogueReader.h"

#include "Basis/System/LoggerText.h"
#include "Basis/System/CancelableXmlStream.h"

namespace Zorv {
namespace Update {
namespace Private {

namespace {

struct SectionNames
{
    char const* section;
    char const* member;
    // The highest count still kept: with a limit of 3, the fourth member makes the section drop
    // all of them.
    int maxMembers;
};

// In the order of the SECTION enum: rows are found by index alone, so a row out of place would
// read one section by another's names and limit.
SectionNames const SECTION_NAMES[CatalogueReader::SECTION_Count] = {
    {UpdateRegistry::XML_ENTRY_ACTIONS_TAG_NAME, UpdateRegistry::XML_ENTRY_ACTION_TAG_NAME,
     UpdateRegistry::MAX_ENTRY_ACTIONS},
    {UpdateRegistry::XML_ITEMS_TAG_NAME, UpdateRegistry::XML_ITEM_TAG_NAME, UpdateRegistry::MAX_ITEMS},
    {UpdateRegistry::XML_CERTIFICATES_TAG_NAME, UpdateRegistry::XML_CERTIFICATE_TAG_NAME,
     UpdateRegistry::MAX_CERTIFICATES},
};

// True for an empty text as well, which leaves the flag in KeepText as it was.
bool IsSpaceOnly(QStringRef const& text)
{
    for (QChar const character : text)
    {
        if (!character.isSpace())
            return false;
    }
    return true;
}

// An entity reference spelled in a value: the stream reader keeps one the
// document does not declare as it stands, where the DOM builder dropped it.
bool HoldsReference(QString const& value)
{
    // One pass: a value of many '&' and no ';' costs its length, not its square.
    int lastAmpersand = -1;
    // In "&a;" the ';' at 2 lies past 0 + 1, so the answer is true; in "&;" it lies at 1, no name
    // stands between, and the search goes on.
    for (int at = 0; at < value.size(); ++at)
    {
        if (value[at] == '&')
            lastAmpersand = at;
        else if (value[at] == ';' && lastAmpersand >= 0 && at > lastAmpersand + 1)
            return true;
    }
    return false;
}

} // namespace

// False means canceled alone. A parse error returns true too, with the members read up to it still
// held, so the caller has to ask HasError first.
bool CatalogueReader::Read(QString const& xml, System::Delegate<bool()> const& isCanceled)
{
    // The registry's names are plain names: prefixes are part of them.
    System::CancelableXmlStream reading(xml, isCanceled);
    QXmlStreamReader const& stream = reading.Reader();
    while (reading.ReadNext())
    {
        QXmlStreamReader::TokenType const token = stream.tokenType();
        // One text may come in several tokens, so they are only gathered here; any other token, a
        // comment or a CDATA section included, ends the text.
        if (token == QXmlStreamReader::Characters && !stream.isCDATA())
        {
            KeepText(stream.text());
            continue;
        }
        // Has to run before Start and End take kept_.size() as the edge of a span: spaces cut
        // later would already be counted in it.
        EndText();
        if (token == QXmlStreamReader::StartElement)
            Start(stream);
        else if (token == QXmlStreamReader::EndElement)
            End();
        else if (token == QXmlStreamReader::DTD)
            hasDocumentType_ = true;
        else if (token == QXmlStreamReader::Characters && openMembers_ > 0)
            kept_ += stream.text();
    }
    if (reading.IsCanceled())
        return false;
    if (stream.hasError())
    {
        error_ = System::CutForLog(stream.errorString());
        errorLine_ = stream.lineNumber();
        errorColumn_ = stream.columnNumber();
    }
    return true;
}

void CatalogueReader::KeepText(QStringRef const& text)
{
    if (openMembers_ == 0)
        return;
    if (textBegin_ < 0)
    {
        // With 40 characters kept, the parts "  " and "x" fill 40 to 43 and all stay, while "  "
        // alone is cut back to 40 by EndText.
        textBegin_ = kept_.size();
        textIsSpace_ = true;
    }
    kept_ += text;
    textIsSpace_ = textIsSpace_ && IsSpaceOnly(text);
}

// Cuts only what was added since the last markup, so no span that End has recorded reaches into
// the part removed.
void CatalogueReader::EndText()
{
    // A text of spaces alone between markup is no text to the DOM builder,
    // whatever its parts; a CDATA section is text whatever it holds.
    if (textBegin_ >= 0 && textIsSpace_)
        kept_.truncate(textBegin_);
    textBegin_ = -1;
}

// Compares in place and over the whole span: spaces around the word make it a different text.
bool CatalogueReader::IsText(KeptSpan span, char const* expected) const
{
    return QStringRef(&kept_, span.begin, span.end - span.begin)
               .compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

void CatalogueReader::Start(QXmlStreamReader const& stream)
{
    QString const name = stream.qualifiedName().toString();
    int const depth = open_.size() + 1;
    if (depth == 1)
        rootName_ = name;
    Frame frame;
    // The span from here to the size at the end tag also holds the text of the elements within:
    // "a<b>b</b>" gives "ab".
    frame.begin = kept_.size();
    OpenSection(name, depth);
    OpenMember(name, depth, frame);
    if (!open_.isEmpty())
    {
        // This reference must not outlive the block: the append at the end may move the frames.
        Frame const& parent = open_.last();
        // A child of a member is looked up as a field; a child of a member's constraints element
        // is a constraint of that same member, whatever its name. Elements deeper down get neither
        // role and only add their text.
        if (parent.member >= 0)
        {
            frame.ownerSection = parent.memberSection;
            frame.owner = parent.member;
            frame.field = FieldOf(parent.memberSection, name);
        }
        else if (parent.field == FIELD_Constraints)
        {
            frame.ownerSection = parent.ownerSection;
            frame.owner = parent.owner;
            frame.isConstraint = true;
            frame.name = name;
        }
    }
    char const* idName = nullptr;
    if (frame.field == FIELD_Signature)
        idName = UpdateRegistry::XML_SIGNATURE_ATTRIBUTE_ID;
    else if (frame.memberSection == SECTION_Certificates)
        idName = UpdateRegistry::XML_CERTIFICATE_ATTRIBUTE_ID;
    if (idName != nullptr)
    {
        // Attributes can be read only at the start tag, so the id waits in the frame until the
        // element closes.
        frame.attributeId = stream.attributes().value(QLatin1String(idName)).toString();
        KeptMember* const member = frame.field == FIELD_Signature ? Member(frame.ownerSection, frame.owner)
                                                                  : Member(frame.memberSection, frame.member);
        // A document type can stand only before the root element, so the flag is settled by now.
        // The mark stays on the member even when a later signature replaces this id.
        if (member != nullptr && hasDocumentType_ && HoldsReference(frame.attributeId))
            member->idMayHoldUndeclaredEntity = true;
    }
    open_.append(frame);
}

void CatalogueReader::OpenSection(QString const& name, int depth)
{
    for (Section& section : sections_)
    {
        char const* const sectionName = SECTION_NAMES[&section - sections_].section;
        if (name != QLatin1String(sectionName))
            continue;
        // Only the first section of a name sets openAt; a later one, nested or beside it, just
        // raises the count and ends the keeping.
        if (++section.count == 1)
            section.openAt = depth;
        else
        {
            // The document is refused for it: nothing of the section is read.
            section.keeps = false;
            section.members = QVector<KeptMember>();
        }
    }
}

void CatalogueReader::OpenMember(QString const& name, int depth, Frame& frame)
{
    for (int index = 0; index < SECTION_Count; ++index)
    {
        Section& section = sections_[index];
        // With the section open at depth 2, members are taken from depth 3 on. openAt is 0 before
        // it opens and after it closes, so the same name elsewhere is not counted.
        if (section.openAt == 0 || depth <= section.openAt || name != QLatin1String(SECTION_NAMES[index].member))
            continue;
        // Counted even when the section keeps nothing more, so GetMemberCount gives the full
        // number for the section.
        if (++section.memberCount > SECTION_NAMES[index].maxMembers)
        {
            section.keeps = false;
            section.members = QVector<KeptMember>();
        }
        if (!section.keeps)
            continue;
        frame.memberSection = index;
        frame.member = section.members.size();
        section.members.append(KeptMember());
        // End lowers this by frame.member, even if the section has dropped the member by then, so
        // the count stays balanced.
        ++openMembers_;
    }
}

CatalogueReader::FIELD CatalogueReader::FieldOf(int section, QString const& name)
{
    if (name == QLatin1String(UpdateRegistry::XML_CONSTRAINTS_TAG_NAME))
        return section == SECTION_Certificates ? FIELD_None : FIELD_Constraints;
    if (section == SECTION_EntryActions)
        return name == QLatin1String(UpdateRegistry::XML_COMMAND_TAG_NAME) ? FIELD_Command : FIELD_None;
    if (section != SECTION_Items)
        return FIELD_None;
    struct Named
    {
        char const* name;
        FIELD field;
    };
    static Named const fields[] = {
        {UpdateRegistry::XML_ID_TAG_NAME, FIELD_Id},
        {UpdateRegistry::XML_VERSION_TAG_NAME, FIELD_Version},
        {UpdateRegistry::XML_MD5_TAG_NAME, FIELD_Md5},
        {UpdateRegistry::XML_TYPE_TAG_NAME, FIELD_Type},
        {UpdateRegistry::XML_PATH_TAG_NAME, FIELD_Path},
        {UpdateRegistry::XML_ITEM_INSTALL_CONDITION_TAG_NAME, FIELD_InstallCondition},
        {UpdateRegistry::XML_HIDDEN_UPDATE_TAG_NAME, FIELD_HiddenUpdate},
        {UpdateRegistry::XML_SIGNATURE_TAG_NAME, FIELD_Signature},
    };
    for (Named const& field : fields)
    {
        if (name == QLatin1String(field.name))
            return field.field;
    }
    return FIELD_None;
}

// The pointer holds only until the next append to the section's members: look it up, use it at
// once and keep the index instead.
KeptMember* CatalogueReader::Member(int section, int index)
{
    // A section that stopped keeping dropped what it held.
    return section >= 0 && sections_[section].keeps ? &sections_[section].members[index] : nullptr;
}

void CatalogueReader::End()
{
    if (open_.isEmpty())
        return;
    Frame const frame = open_.takeLast();
    KeptSpan const span{frame.begin, kept_.size()};
    if (frame.member >= 0)
    {
        --openMembers_;
        if (KeptMember* const member = Member(frame.memberSection, frame.member))
        {
            member->text = span;
            member->id = frame.attributeId;
        }
    }
    if (frame.field != FIELD_None)
        CloseField(frame, span);
    else if (frame.isConstraint)
        CloseConstraint(frame, span);
    for (Section& section : sections_)
    {
        // open_ is already one shorter here: closing a section at depth 2 gives 2 > 1 and ends it,
        // closing its child at depth 3 gives 2 > 2 and does not.
        if (section.openAt > open_.size())
            section.openAt = 0;
    }
}

void CatalogueReader::CloseField(Frame const& frame, KeptSpan span)
{
    KeptMember* const member = Member(frame.ownerSection, frame.owner);
    if (member == nullptr)
        return;
    switch (frame.field)
    {
    case FIELD_Command:
        member->command = span;
        break;
    case FIELD_Id:
        member->itemId = span;
        break;
    case FIELD_Version:
        member->version = span;
        // Tells an empty version element from a missing one, as the text is empty for both.
        member->hasVersion = true;
        break;
    case FIELD_Md5:
        member->md5 = span;
        break;
    case FIELD_Type:
        // An unknown word replaces typeText but leaves type as it was, so the two may come from
        // different elements.
        member->typeText = span;
        if (IsText(span, UpdateRegistry::XML_TYPE_PACKAGE))
            member->type = ITEM_TYPE_Package;
        else if (IsText(span, UpdateRegistry::XML_TYPE_CONTENT))
            member->type = ITEM_TYPE_Content;
        else if (IsText(span, UpdateRegistry::XML_TYPE_UPDATER))
            member->type = ITEM_TYPE_Updater;
        break;
    case FIELD_Path:
        member->path = span;
        break;
    case FIELD_InstallCondition:
        if (IsText(span, UpdateRegistry::XML_ITEM_INSTALL_CONDITION_RUNTIME))
            member->installCondition = ITEM_INSTALL_CONDITION_Runtime;
        else if (IsText(span, UpdateRegistry::XML_ITEM_INSTALL_CONDITION_NO_SERVICE))
            member->installCondition = ITEM_INSTALL_CONDITION_NoService;
        else if (IsText(span, UpdateRegistry::XML_ITEM_INSTALL_CONDITION_SETUP))
            member->installCondition = ITEM_INSTALL_CONDITION_Setup;
        break;
    case FIELD_HiddenUpdate:
        // Any other text sets it back to false, so a later element can undo an earlier one.
        member->isHiddenUpdate = IsText(span, UpdateRegistry::XML_TRUE);
        break;
    case FIELD_Signature:
        // Text and id are taken together or not at all: a later signature lacking either leaves
        // the earlier pair in place.
        if (span.end > span.begin && !frame.attributeId.isEmpty())
        {
            member->signature = span;
            member->signatureId = frame.attributeId;
        }
        break;
    default:
        break;
    }
}

void CatalogueReader::CloseConstraint(Frame const& frame, KeptSpan span)
{
    KeptMember* const member = Member(frame.ownerSection, frame.owner);
    if (member == nullptr || member->hasTooManyConstraints)
        return;
    for (KeptConstraint& constraint : member->constraints)
    {
        // A repeated name takes the new value in its old place and does not count towards the
        // limit.
        if (QStringRef(&names_, constraint.name.begin, constraint.name.end - constraint.name.begin) == frame.name)
        {
            constraint.value = span;
            return;
        }
    }
    // Both ends are computed before names_ grows: with 12 characters held, a name of 5 gets 12 to
    // 17.
    member->constraints.append({{names_.size(), names_.size() + frame.name.size()}, span});
    names_ += frame.name;
    // The member is refused for it: what it named is read no more.
    if (member->constraints.size() > UpdateRegistry::MAX_CONSTRAINTS_PER_ELEMENT)
    {
        // The flag turns later constraints away at the top, so the emptied list is not filled
        // again.
        member->hasTooManyConstraints = true;
        member->constraints = QVector<KeptConstraint>();
    }
}

} // namespace Private
} // namespace Update
} // namespace Zorv
