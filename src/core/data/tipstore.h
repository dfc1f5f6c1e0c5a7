#pragma once

#include <QString>
#include <optional>

class TDM;

// One tip of the day, a row of the table tip.
struct Tip {
    int id = 0;
    QString text;
};

// Every statement on the table tip.
class TipStore {
public:
    explicit TipStore(TDM &dm);
    // A tip chosen at random, other than the one numbered `shownId` (so that
    // the next tip is never the one just read); nullopt when there is none.
    // AppError when the table is missing.
    std::optional<Tip> randomOtherThan(int shownId) const;

private:
    TDM &m_dm;
};
