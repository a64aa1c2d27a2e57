#pragma once

#include "content/ItemReleaseData.h"
#include "content/LocalizeString.h"
#include "content/MainStoryReleaseInfo.h"
#include "content/NewsData.h"
#include "content/Str.h"
#include "core/GameAnalytics.h"
#include "core/OnlineRequestState.h"
#include "core/RecordUploader.h"
#include "core/Scene.h"
#include "core/SceneId.h"
#include "core/SceneSettings.h"
#include "data/RewardTable.h"
#include "data/SaveData.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/db/Database.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class Audio;
class Clock;
class DataFolder;
class NewsInbox;
class NovelPlayer;
class PhotoGallery;
class PreferenceStore;
class ProtectedStore;
class SystemServices;
class TitleScreen;
class WebClient;

// What the game scene and the platform give the controller: the stores the player record lives
// in, the scene's settings and templates and the content (filled by loadGameScene or the
// BootLoader), and the online services.
struct GameEnvironment {
    PreferenceStore& preferences;
    ProtectedStore& secrets;
    SavePlatform platform;

    SceneSettings settings;
    ObjectPtr fade_obj;
    ObjectPtr commonToast;
    ObjectPtr popup_adv_save;

    // The content asset, read while the game scene loads.
    Str str_list;
    // The points for reading (assets/content/Rewards.csv), read with it.
    RewardTable rewards;

    // Web requests (the server clock asks the game's web server at clock_host for its time;
    // without a host it does not ask). Null in a run without network.
    WebClient* web = nullptr;
    std::string clock_host;
    AnalyticsSettings analytics;

    // The online database (the hosted one or the embedded default); null in a run without one,
    // where no online feature works.
    Database* database = nullptr;

    // The clipboard and the browser; null in a run without them.
    SystemServices* system = nullptr;
    // The game's web site, whose pages the settings open; empty: the site is not shown.
    std::string site_root;

    // The room's photos: the data folder that keeps them and the device's gallery. Null in a run
    // without them, where the camera keeps no photo.
    DataFolder const* data = nullptr;
    PhotoGallery* gallery = nullptr;

    // The device's clock the NEW marks are reckoned against; null: the system's.
    Clock const* clock = nullptr;

    // The novel player under the novel layer, there once the game scene is built (GameNovel);
    // null in a run without stories.
    NovelPlayer* novel = nullptr;

    // Music and sound effects; null in a run without sound.
    Audio* audio = nullptr;
};

// The one object that holds the game together: the screen registry, the transitions between
// screens, the player's current selection and the player record. It lives on the scene's
// "GameController" object and finds the other objects of the scene by their names below the
// root: the panels by screen code, "Bg", "TopMenu", "NovelLayer", "PopUpLayer" and "NoTap".
class GameController : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GameController";
    // The first panel of the game scene that start() needs and the scene lacks (its layout file
    // is missing or broken), or nullopt.
    static std::optional<std::string> missingPanel(Object& root);
    static inline GameController* Instance = nullptr;

    explicit GameController(GameEnvironment& environment) : environment_(&environment) {}
    GameController(GameController const& other);
    ~GameController() override;

    std::string_view typeName() const override { return kTypeName; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<GameController>(*this); }
    void onEnable() override;
    void onDisable() override;
    void start() override;
    // Takes what the news and release reads delivered since the last frame into the lists.
    void update(float) override;

    // Scene settings.
    bool isDebug = false;
    bool isDistributed = false;
    std::vector<std::string> endingStoryList;
    std::vector<MainStoryReleaseInfo> mainStoryReleaseInfos;
    ObjectPtr fade_obj;
    ObjectPtr commonToast;
    ObjectPtr popup_adv_save;
    ObjectRef top_menu;
    ObjectRef no_tap;
    ObjectRef save_window;
    ObjectRef pop_up_layer;
    ObjectRef bgObj;
    ObjectRef u20;
    // The novel layer's play layer, with the title of the story being read.
    ObjectRef novel_layer;
    // The autosave button of the story screens; the scene may have none.
    ObjectRef autoSaveBtnObj;
    Str const* str_list = nullptr;

    // Runtime state.
    std::map<SCENE_ID, ComponentRef<Scene>> scene_dic;
    std::unique_ptr<SaveData> save_data;
    SCENE_ID now_scene_id = SCENE_ID::U1;
    SCENE_ID next_scene_id = SCENE_ID::U1;
    SCENE_ID save_parent_id = SCENE_ID::None;
    // What was current as a save list opened: a list left while reading goes back to it, which is
    // the list itself (U9) for a story read from the list.
    SCENE_ID list_opened_over = SCENE_ID::None;
    int32_t select_char_no = 0;
    int32_t select_story_kbn = 0;
    int32_t select_story_no = 0;
    int32_t select_sinario_no = 0;
    std::string select_sub_sinario;
    int32_t select_item_kbn = 0;
    std::string select_item_no;
    int32_t story_go_kbn = 0;
    bool sinario_flg = false;
    // True from the moment a story is handed to the novel player until its end is seen.
    bool isNovelReading = false;
    // Story reading: the player ended the story (rather than its last line), left it through the
    // novel menu's back button, started it from a save, a favourite or the shop; the pair to go
    // back to after a side story started from the shop; the side story's display title.
    bool stop_flg = false;
    bool backFlag = false;
    bool load_flg = false;
    int32_t last_char_no = 0;
    std::string sinario_name;
    // The news and release lists, filled once after the online database has started. Main thread
    // only: the reads' results come in through the controller's update.
    std::vector<NewsData> newsList;
    std::vector<ItemReleaseData> releasedItemList;
    std::vector<ItemReleaseData> releasedStoryList;
    bool news_received = false;
    bool u4ChangeRoomFlag = false;
    // The online save: the root of the online database once its client has started, and the
    // downloaded record with the id it was fetched under, kept between the download and its
    // application. Main thread only.
    DbReference saveDb;
    DbSnapshot snap;
    std::string w_id;

    // The state of the last upload and of the last download. Static, as a request may end on the
    // database client's thread after the controller is gone.
    static inline OnlineRequestState saveResult;
    static inline OnlineRequestState loadResult;
    // The seconds the transfer screens' waiting routines wait for a result.
    static constexpr double time_out_limit = 7;

    // Registry and current screen. GetScene throws std::out_of_range for an unregistered id.
    Scene& GetScene(SCENE_ID scene_id) const;
    Scene& GetCurrentScene() const { return GetScene(next_scene_id); }
    SCENE_ID getNowSceneID() const { return next_scene_id; }
    void setNowSceneID(SCENE_ID value) { next_scene_id = value; }
    SCENE_ID nowSceneID() const { return now_scene_id; }

    // Transitions.
    void changeScene(int kbn, SCENE_ID now, SCENE_ID next, float fadeTime);
    void startFade(int mode);
    void startFadeNovel(int mode, std::string const& str, std::string const& name);
    void CloseWindow(SCENE_ID uid);
    void CloseLastWindow();
    // Back to the screen a save list was opened over (save_parent_id), behind a flash of the
    // loading overlay: it becomes current again and is restored.
    void RestoreWindowBeforeLoading();
    // The chooser between bookmarks and favourites (popup_adv_save) over the story being read:
    // "U2" saves, "U9" reads.
    void popUpAdvSave(std::string const& str);
    // A copy of a chooser template under `parent`, set up with init(str, fromReading).
    void openSioriPopUp(ObjectPtr const& source, Object& parent, std::string const& str, bool fromReading);

    // News and releases. The three reads are made once the online database has started: the news
    // into newsList, the released side stories into releasedStoryList and the released items the
    // player does not own into releasedItemList. An entry whose date does not parse is skipped.
    void setInfo();
    void setReleaseStories();
    void setReleaseItems();
    // The coming volume `number` of `pair` from the scene settings, or null.
    MainStoryReleaseInfo const* IsInReleaseList(int32_t pair, int32_t number) const;
    // The released side story `id`, or null.
    ItemReleaseData const* CheckStoryReleasedNewly(std::string_view id) const;
    // The NEW date texts ("3/7"; none: no mark). An item's own mark lasts from before its day
    // (future dates too) to 16 days after it; a character's, a category's and the room
    // category's come from their newest item released 1 to 16 days ago.
    std::optional<std::string> CheckCharaItemRelease(std::string_view id) const;
    std::optional<std::string> CheckCharaItemRelease(int32_t chara_id) const;
    std::optional<std::string> CheckCharaItemRelease(int32_t chara_id, int32_t type) const;
    std::optional<std::string> CheckCharaRoomItemRelease() const;
    // Drops a bought item (its image name, with or without ".png") from releasedItemList.
    void RemoveReleaseItem(std::string_view id4);
    // Whole days from a release's day to now (see releaseDayDifference).
    int dayDifference(ItemReleaseData const& release) const;
    std::chrono::local_seconds localNow() const;
    void goU1ToU6();

    // The server clock: asks the game's web server for its time and keeps the highest time seen
    // in the record's last_time. getServerNowTime starts the same routine again.
    Routine getServerNowTime2();
    RoutineHandle getServerNowTime();
    // The calendar day (yyyymmdd) of the daily bonus: the server's, in the device's time zone,
    // when the server clock answered in this run; the device's when there is no server clock or it
    // did not answer; nothing while its answer is awaited.
    std::optional<int> rewardDay() const;

    // The online save. savedb starts the database client (a routine started with the
    // controller); once the client is ready it switches analytics on (InitializeAnalytics) and
    // sets saveDb. Requests made before that, or in a run whose client did not start, end at once
    // as Falted.
    Routine savedb();
    void InitializeAnalytics();
    // Uploads the record (saveResult) below "Save/" under the key of its id, mail and password
    // (see online_record::recordKey); fails at once while it has no mail or password. Unless
    // `registering`, does nothing while the preference store holds no "user_id".
    void SaveOnline(bool registering);
    // A registration: uploads the record under a new mail and password, deleting it under the old
    // ones. The record keeps its account until keepRegistration, once the upload is confirmed.
    void RegisterOnline(std::string mail, std::string pass);
    // After the registration's upload completed: the record takes its mail and password (and the
    // id is stored, which turns automatic uploads on). False, with nothing changed, otherwise.
    bool keepRegistration();
    // The upload content, key and text in upload order.
    std::vector<SaveData::KeyText> saveDataBase() const;
    // Fetches the record of `id`, `mail` and `pass` (loadResult): Completed when there is one under
    // their key (so letter case counts), MisMatched when nothing is there, Falted when the request
    // failed. A Completed download is kept for LoadDatabase.
    void LoadOnline(std::string id, std::string mail, std::string pass);
    // Keeps a download for LoadDatabase, with the account it was found under (the online record
    // holds neither the mail nor the password).
    void SetSavedData(DbSnapshot snapshot, std::string id, std::string mail, std::string pass);
    // Applies the kept download (the one LoadOnline completed, else SetSavedData's) and drops it.
    // False when there is none, or when it is damaged: then nothing local changed.
    bool LoadDatabase();

    // The title panel's screen; null while the panel has none.
    TitleScreen* titleScreen() const;

    // The novel player the stories are read in; null in a run without one.
    NovelPlayer* novelPlayer() const { return environment_->novel; }
    // A sound effect ("tap", "popup", "camera"...); nothing in a run without sound.
    void playSound(std::string_view effect) const;
    GameEnvironment const& environment() const { return *environment_; }
    int32_t getGengo() const { return save_data ? save_data->gengo : 0; }
    RewardTable const& rewards() const { return environment_->rewards; }
    // The novel player reads in the record's language: English when `gengo` is 1, else Japanese.
    void UpdateLanguageSetting();

    // Something is open over the screens that swipes and slides wait for: the settings, the save
    // list, a pop-up, or the novel layer's save and load view.
    bool dialogShown() const;

    // Shared facilities.
    // The toast: a copy of commonToast in the pop-up layer shows `message` for 2 s, fades out and
    // then runs postAction (which may be empty). ShowSaveToast shows "You purchased!".
    void ShowToast(LocalizeString const& message, std::function<void()> postAction);
    void ShowSaveToast(std::function<void()> postAction);
    // A notice like the toast, near the top of the screen over everything (a story read
    // included), that takes no taps and goes by itself after 2 s.
    void ShowNotice(std::string const& text);
    // The back key (Escape, the phone's back, the right mouse button), as phone games take it:
    // the top pop-up closes (over the screens or over the novel layer); else the novel player,
    // while a story is read, takes it as its own Escape; else, unless a transition is running,
    // the current screen goes back: the header's back button when the header shows it, else the
    // screen's own back button (see BackKey.h).
    void goBack();
    void ShowBg(bool visible);

    // Selection.
    void setSelectCharaNo(int32_t value) { select_char_no = value; }
    int32_t getSelectCharaNo() const { return select_char_no; }
    void setSelectStoryKbn(int32_t value) { select_story_kbn = value; }
    int32_t getSelectStoryKbn() const { return select_story_kbn; }
    void setSelectStoryNo(int32_t value) { select_story_no = value; }
    int32_t getSelectStoryNo() const { return select_story_no; }
    void setSelectSinarioNo(int32_t value) { select_sinario_no = value; }
    int32_t getSelectSinarioNo() const { return select_sinario_no; }
    void setSelectItemKbn(int32_t value) { select_item_kbn = value; }
    int32_t getSelectItemKbn() const { return select_item_kbn; }
    void setSelectItemNo(std::string value) { select_item_no = std::move(value); }
    std::string const& getSelectItemNo() const { return select_item_no; }
    void setSelectSubSinario(std::string value) { select_sub_sinario = std::move(value); }
    std::string const& getSelectSubSinario() const { return select_sub_sinario; }
    void setGoStoryKbn(int32_t value) { story_go_kbn = value; }
    int32_t getGoStoryKbn() const { return story_go_kbn; }
    void setSinarioFlg(bool value) { sinario_flg = value; }
    bool isSinarioFlg() const { return sinario_flg; }

private:
    void onPause(bool paused);

    struct ServerTimeSeen {
        int64_t unix_seconds = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<ServerTimeSeen> server_time_;
    bool server_clock_asked_ = false;
    void onKey(Key key);
    std::optional<std::string> newestRelease(std::function<bool(ItemReleaseData const&)> const& matches) const;
    void makeFadeSwitch(int mode);
    TweenManager& tweens() const;

    struct Download;
    // The account a registration uploads under, kept until the upload is confirmed.
    struct Registration {
        OnlineRequestState::Ticket ticket = 0;
        std::string mail;
        std::string pass;
    };
    // Starts an upload of the record under `mail` and `pass`; gives its ticket.
    OnlineRequestState::Ticket upload(std::string const& mail, std::string const& pass);
    RecordUploader& uploader();

    GameEnvironment* environment_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<RecordUploader> uploader_;
    // Shared with the reads in flight, which may end after the controller is gone.
    std::shared_ptr<NewsInbox> inbox_;
    // The download in flight or completed; its continuation writes it before ending the request.
    std::shared_ptr<Download> download_;
    std::optional<Registration> registration_;
    std::string w_mail_;
    std::string w_pass_;
    std::uint64_t pause_listener_ = 0;
    std::uint64_t key_listener_ = 0;
    unsigned cross_fade_ = 0;  // the latest cross-fade; only its end lifts the touch blocker
};

}
