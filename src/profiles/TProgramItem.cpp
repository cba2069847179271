/*
 * Setting the file name notifies OnChange, and Assign copies field by field so that the notice
 * reaches the target's own handler.
 */
#include "profiles/TProgramItem.h"

void TProgramItem::setFileName(const QString &value)
{
    if (value == m_FileName)
        return;
    m_FileName = value;
    if (OnChange)
        OnChange(*this);
}

void TProgramItem::Assign(const TProgramItem &source)
{
    setFileName(source.FileName());
    setRunAs(source.RunAs());
    setAdditionalExeList(source.AdditionalExeList());
}
