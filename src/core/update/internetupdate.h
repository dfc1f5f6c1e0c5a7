#pragma once

#include "update/updatedescriptor.h"
#include "update/webclient.h"

#include <QString>
#include <functional>
#include <memory>

class ProgressForm;
class TDM;

// What the update server offers, as far as it was learnt.
struct UpdateCheck {
    enum Status { NoServer, Unavailable, DescriptorFailed, Refused, UpToDate, Offered };
    Status status = NoServer;
    UpdateDescriptor descriptor;
    QString message; // the Persian text for every status but Offered
};

// The internet update: asks the update server for a newer version, downloads
// and checks its archive, applies its SQL statements to payroll.db in one
// transaction and starts the script that replaces the program's files once the
// program has ended. Only a descriptor signed with the release key counts, and
// only for a version above both this build and the highest ever applied
// (update_applied_version). payroll.db is copied to payroll.db.before-VERSION
// before the SQL runs and put back when the script cannot start.
class InternetUpdate {
public:
    explicit InternetUpdate(TDM &dm);

    // The server's base address; empty takes the setting update_url. Without
    // a scheme the address is reached over HTTPS.
    QString server;
    // The progress window of the archive download (none when not set).
    std::function<std::unique_ptr<ProgressForm>()> progressForm;
    // Starts the replacement script; platform::run_hidden unless a test replaces it.
    std::function<bool(const QString &script)> startScript;
    // The process the POSIX script waits for before it copies: this one.
    qint64 endingProcess;

    // The probe, the descriptor and its signature, the version comparison. No message is shown.
    UpdateCheck check();
    // The whole flow with its messages and question. True when the replacement
    // script has started: the program must now end. Errors are raised (AppError).
    bool run();
    const UpdateCheck &lastCheck() const { return m_check; }

private:
    QString baseUrl();
    UpdateCheck fetchDescriptor(const QString &base);
    bool ask(const UpdateDescriptor &d);
    QString prepareTemp();
    QString downloadArchive(const QString &base, const UpdateDescriptor &d, const QString &temp);
    void install(const QString &archive, const QString &temp, const QString &version);
    void backupDatabase(const QString &backup);
    QString restoreDatabase(const QString &backup);
    QString writeScript(const QString &temp);

    TDM &m_dm;
    WebClient m_web;
    UpdateCheck m_check;
};
