#pragma once
// A page that creates and saves records with F3 and F4.

namespace kb::ui {

class RecordPage {
public:
    virtual ~RecordPage() = default;
    virtual void insertRecordByKey() = 0; // F3
    virtual void saveRecordByKey() = 0;   // F4
};

} // namespace kb::ui
