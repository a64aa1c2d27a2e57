#pragma once

#include "content/LocalizeString.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// The dialogs of the favourites panel. Each fades in over 0.25 s and takes taps once it has
// (`flg`); closing fades it out and destroys it.

// Putting a favourite back on, or, asked again first, deleting it with its photo.
class U5_OkiniLoadPopUp : public BehaviourOf<U5_OkiniLoadPopUp> {
public:
    static constexpr std::string_view kTypeName = "U5_OkiniLoadPopUp";
    static inline const LocalizeString deleteQuestionStr{"このお気に入りコーデを削除しますか？;写真も一緒に削除されます",
        "Delete this favorite outfit?;Its photo is deleted with it."};
    static inline const LocalizeString deleteStr{"削除する", "Delete"};

    int no = 0;
    bool flg = false;
    bool deleting = false;
    ObjectPtr ok_info;  // the "changed" notice

    void declare() override;
    void init(int slot);
    // Taken even during the fade-in.
    void load();
    // The question becomes whether to delete the favourite; its yes button then deletes.
    void askDelete();
    void close();
};

// Overwriting the slot with a new photo of the room.
class U5_SaveKakunin : public BehaviourOf<U5_SaveKakunin> {
public:
    static constexpr std::string_view kTypeName = "U5_SaveKakunin";

    int no = 0;
    bool flg = false;

    void declare() override;
    void init(int slot);
    void ok();
    void close();
};

// More favourite slots for points: the offers that fit below 20 slots and the balance.
class U5_OkiniBuy : public BehaviourOf<U5_OkiniBuy> {
public:
    static constexpr std::string_view kTypeName = "U5_OkiniBuy";
    static constexpr std::string_view kObjectName = "OkiniBuy";
    static inline const LocalizeString currentPointStrFmt{"現在<size=50>{0}</size>ポイント", "{0} Points"};

    bool flg = false;
    ObjectPtr kakunin;
    ObjectRef currentPointText;

    void declare() override;
    void update(float) override;
    void init();
    void add(int count);
    void close();
};

// The price check of a slot purchase, and the notices of the panel (slots added, outfit
// changed, slot limit, a photo not kept).
class U5_OkiniBuyKakunin : public BehaviourOf<U5_OkiniBuyKakunin> {
public:
    static constexpr std::string_view kTypeName = "U5_OkiniBuyKakunin";
    static inline const LocalizeString pointsConsumedStrFmt{"※{0}ポイント消費されます。", "※{0} points will be consumed."};
    static inline const LocalizeString codeChagedStr{"コーデを変更しました！", "Changed coordinate!"};
    static inline const LocalizeString slotLimitStr{"スロット数が上限に達しています。", "You've reached your maximum slot count."};
    static inline const LocalizeString slotsAddedStr{"スロットを追加しました！", "Slots added!"};

    bool flg = false;
    int cnt = 0;
    int point = 0;
    ObjectRef bgObj;
    ObjectRef tyuiText;
    ObjectRef tuikaObj;
    ObjectRef fusokuObj;
    ObjectRef syuryoObj;
    ObjectRef syuryoText;

    void declare() override;
    // The price check of `count` more slots.
    void init(int count);
    void init2();
    void init3();
    void initNotice(std::string const& text);
    void ok();
    // Closes this and the favourites panel.
    void close();
    void CloseOnlyThis();

private:
    // The finished part with `text`; `closes_panel` picks its button.
    void finished(std::string const& text, bool closes_panel);
};

}
