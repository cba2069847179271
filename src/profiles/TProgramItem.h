#pragma once

#include "base/OwnedCollection.h"
#include "profiles/ProfileProperty.h"
#include "profiles/TProgramRunAsItem.h"

#include <QString>
#include <QStringList>

#include <functional>

// A program the station offers, with the further executables it may start.
class TProgramItem final : public TCollectionItem<TProgramItem>
{
    PROFILE_PART(TProgramRunAsItem, RunAs)

public:
    TProgramItem() = default;
    // Copying goes through Assign(), which raises OnChange and leaves the handler alone.
    Q_DISABLE_COPY_MOVE(TProgramItem)

    QString FileName() const { return m_FileName; }
    // Raises OnChange when the name really changes.
    void setFileName(const QString &value);

    PROFILE_PART(QStringList, AdditionalExeList)

public:
    std::function<void(TProgramItem &sender)> OnChange;

    void Assign(const TProgramItem &source);

private:
    QString m_FileName;
};

using TProgramItems = TOwnedCollection<TProgramItem>;
