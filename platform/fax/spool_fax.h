#pragma once
// The spool folder: the fax service of a PC without a fax server.
//
// Each job becomes one folder in the spool folder, written whole under a
// hidden temporary name and renamed into place, so whatever picks the jobs up
// never sees half a job:
//
//   <spool>/20250301-101500-123-a1b2c3/
//       page.pdf    the page as PDF
//       body.rtf    the page as RTF
//       job.json    {"number", "name", "submitted" (ISO 8601 with offset), "user"}
//
// The spool has no fax device: it cannot receive.
#include "platform/fax/fax.h"

namespace plat::fax {

class SpoolFaxService final : public FaxService {
public:
    explicit SpoolFaxService(QString folder);

    // The spool folder exists (it is made when missing) and a file can be
    // written in it.
    bool isInstalled() override;
    QStringList devices() override { return {}; }
    Outcome submit(const FaxJob& job) override;
    Outcome setAutoAnswer(const QString& device) override;
    Outcome answerNow(const QString& device) override;

    const QString& folder() const { return folder_; }

    static constexpr auto PageFile = "page.pdf";
    static constexpr auto BodyFile = "body.rtf";
    static constexpr auto DescriptionFile = "job.json";

private:
    QString folder_;
};

} // namespace plat::fax
