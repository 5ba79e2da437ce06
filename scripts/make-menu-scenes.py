#!/usr/bin/env python3
"""Writes the menu scene scenes/FPS_Menu.scene.json and the splash scene
scenes/Splash.scene.json.

The scenes are designer data; this script is how they are laid out, so a
layout change is one edit here instead of hundreds of lines of JSON. The
catalogue (guns, prices, ratings), the offers, the chapters and the level
tables are the tables at the top. Run from the repository root:
    scripts/make-menu-scenes.py
Layout is for a 1280 x 720 canvas (16:9), origin at the centre, y up."""
import json, os

FONT = "fonts/wqy-microhei.ttc"   # the system font that draws all six scripts
STORE_PAGE = "menus/bg_store.png"
MENU_PAGE = "menus/bg_menu.png"
# The first page's backdrop: the dunes over a clear sky, in front of the
# clouds that drift across the menu camera's sky.
MENU_DUNES = "menus/bg_menu_dunes.png"

# The framework's weapon set, in its order (the player template's guns).
# Gun 0 is free and owned, gun 1 is every new player's default unlock; a won
# mission pays 600 a kill, so a few wins buy the next gun.
TUNING = [
    # key, price, bulletsPerClip, range (m), spread (deg, scoped for the sniper), fireRate (shots/s)
    ("gun.pistol",  0,     12,  150, 1.2, 4),
    ("gun.smg",     0,     32,  120, 2.4, 13),
    ("gun.rifle",   4000,  30,  300, 1.0, 9),
    ("gun.shotgun", 12000, 6,   60,  5.0, 1.2),
    ("gun.sniper",  25000, 5,   800, 0.0, 0.8),
    ("gun.mg",      45000, 100, 250, 2.0, 11),
]
# The four store bars (0..1) from that tuning: against the biggest clip,
# the longest range and the fastest gun; accuracy falls off with spread.
MAX_CLIP = max(t[2] for t in TUNING)
MAX_RANGE = max(t[3] for t in TUNING)
MAX_RATE = max(t[5] for t in TUNING)
GUNS = [(key, price, round(clip / MAX_CLIP, 3), round(rng / MAX_RANGE, 3), round(1 - spread / 6.0, 3), round(rate / MAX_RATE, 3))
        for key, price, clip, rng, spread, rate in TUNING]
OFFERS = [(1, 500), (3, 2000), (5, 4000), (10, 10000)]  # views required, coins paid
# Kill targets per level (the mission scenes' tables) and C4 points.
KILLS = [3, 5, 7, 9, 12, 15]
# The charges each level holds: one on the third and one on the sixth.
C4 = [0, 0, 1, 0, 0, 1]
CHAPTERS = ["levels.chapter0", "levels.chapter1", "levels.chapter2"]
CHAPTER_PICTURES = ["menus/map_desert.png", "menus/map_jungle.png", "menus/map_desert_north.png"]
LANGUAGE_KEYS = ["lang.english", "lang.chinese", "lang.japanese", "lang.korean", "lang.spanish", "lang.french"]
DROPDOWN = ["English", "中文", "日本語", "한국어", "Español"]
# The desktop page: rebindable actions (binding-table buttons and axis
# directions) with their labels' string keys, and the frame-rate caps offered.
KEY_ROWS = [("Vertical+", "forward"), ("Vertical-", "back"), ("Horizontal-", "left"), ("Horizontal+", "right"),
            ("Fire", "fire"), ("Reload", "reload"), ("Grenade", "grenade"), ("HealthRecover", "health"),
            ("NextWeapon", "nextweapon"), ("Jump", "jump"), ("Crouch", "crouch"), ("Sprint", "sprint"),
            ("Zoom", "zoom"), ("Use", "use")]
# The rows whose action a controller button can take (the movement is the stick's).
PAD_ROWS = [(a, k) for a, k in KEY_ROWS if not a.endswith(("+", "-"))]
FRAME_CAPS = [0, 30, 60, 120, 144, 240]

GOLD = [0.96, 0.76, 0.30, 1]
WHITE = [0.95, 0.95, 0.92, 1]
DIM = [0.75, 0.75, 0.72, 1]
PANEL = [0.05, 0.06, 0.06, 0.94]
BUTTON = [0.24, 0.30, 0.22, 1]
# The one type scale of every panel (menus, splash and mission screens):
# a label's size is the step at or below the one asked for.
TYPE_SCALE = [18, 22, 26, 30, 36, 44, 56, 96, 120]


def type_step(size):
    return max([TYPE_SCALE[0]] + [s for s in TYPE_SCALE if s <= size])
ACCENT = [0.78, 0.42, 0.12, 1]


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rt((0, 0), (0, 0), (0, 0), (1, 1))


def obj(name, comps, children=(), active=True):
    o = {"name": name, "layer": "UI", "components": comps}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(color=(1, 1, 1, 1), sprite=None, **extra):
    c = {"type": "Image", "color": color if isinstance(color, str) else list(color)}  # a list or "#rrggbbaa"
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def label(name, key=None, text="", pos=(0, 0), size=(300, 50), font=28, color=WHITE, align="MiddleCenter", face=FONT):
    comps = [rt(pos, size), {"type": "Text", "text": text, "font": face, "fontSize": type_step(font),
                             "alignment": align, "color": list(color), "raycastTarget": False}]
    if key:
        comps.append({"type": "LocalizedText", "key": key})
    return obj(name, comps)


def call(target, component, operation, arg=None):
    b = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, key, pos, size, clicks, color=BUTTON, font=26, text="", sprite=None, interactable=True, extra=(), active=True,
           comps=()):
    btn = {"type": "Button", "onClick": clicks}
    if not interactable:
        btn["interactable"] = False
    return obj(name, [rt(pos, size), image(color, sprite), btn] + list(comps),
               [label("Label", key, text, (0, 0), size, font)] + list(extra), active)


def panel(name, size, children, active=False, comps=()):
    return obj(name, [rt((0, 0), size), image(PANEL)] + list(comps), children, active)


MENU = "/Menu"
def menu_click(name, key, pos, size=(340, 70), **kw):
    return button(name, key, pos, size, [call(MENU, "MainMenu_FPS", "BtnClick", "$name")], **kw)


# Cross-promotion (the promo card, the native ad on the quit panel, the
# more-apps page) and the notice shown when no browser opens a link. The
# handlers ask the sample catalogue a local server serves
# (tools/promo/serve-sample-catalogue.py).
CATALOGUE = "http://127.0.0.1:8765/catalogue.json"
PROMO = "/Canvas/FirstMenu/PromoWindow"
NATIVE = "/Canvas/QuitPanel/NativePromo"
MORE_APPS = "/Canvas/MoreAppsPage"


def switch_button(name, key, path, pos, size, show, hide, color=BUTTON, font=22, active=True):
    return button(name, key, pos, size, [call(path, "PanelSwitch", "Switch")], color=color, font=font, active=active,
                  comps=[{"type": "PanelSwitch", "show": show, "hide": hide}])


def promo_picture(pos, size):
    # Filled from the catalogue's icon; switched off until one arrives.
    return obj("PromoImage", [rt(pos, size), {"type": "Image", "enabled": False, "preserveAspect": True, "raycastTarget": False}])


def promo_window():
    return obj("PromoWindow", [rt((-28, -40), (250, 340), (1, 0.5), pivot=(1, 0.5)), image(PANEL)], [
        label("Title", "promo.title", pos=(0, 140), size=(242, 40), font=18),
        promo_picture((0, 38), (136, 136)),
        button("PlayBtn", "promo.play", (-58, -72), (106, 54), [], font=22),
        switch_button("OkBtn", "promo.ok", PROMO + "/OkBtn", (58, -72), (106, 54), [], [PROMO], color=ACCENT),
        switch_button("btnMoreApps", "promo.moreapps", PROMO + "/btnMoreApps", (0, -138), (230, 46), [MORE_APPS],
                      ["/Canvas/FirstMenu"], font=18, active=False),
    ])


def native_promo():
    return obj("NativePromo", [rt((0, -240), (560, 140)), image(PANEL)], [
        promo_picture((-205, 0), (112, 112)),
        label("Title", "promo.title", pos=(40, 30), size=(300, 40), font=22, align="MiddleLeft"),
        button("PlayBtn", "promo.play", (10, -28), (160, 52), [], font=22),
        switch_button("crossBtn", "promo.close", NATIVE + "/crossBtn", (250, 40), (44, 44), [], [NATIVE], color=ACCENT,
                      active=False),
    ])


def more_apps_page():
    view = obj("AppsView", [rt((0, 6), (820, 430)), image([0.1, 0.12, 0.1, 1]), {"type": "RectMask"},
                            {"type": "ScrollRect", "content": MORE_APPS + "/AppsView/Content", "horizontal": False}],
               [obj("Content", [rt((0, -10), (780, 0), (0.5, 1), pivot=(0.5, 1))])])
    return obj("MoreAppsPage", [rt((0, 0), (900, 620)), image(PANEL)], [
        label("Title", "moreapps.title", pos=(0, 262), size=(860, 60), font=36),
        view,
        switch_button("btnMoreAppsBack", "moreapps.back", MORE_APPS + "/btnMoreAppsBack", (0, -262), (240, 60),
                      ["/Canvas/FirstMenu"], [MORE_APPS], color=ACCENT),
    ], active=False)


def url_notice():
    return obj("UrlNotice", [rt((0, 90), (760, 56), (0.5, 0)), image("#202020e6", raycastTarget=False)],
               [obj("Label", [stretch(), {"type": "Text", "text": "", "font": FONT, "fontSize": 22, "alignment": "MiddleCenter",
                                          "color": "#ffffff", "raycastTarget": False},
                              {"type": "LocalizedText", "key": "notice.nobrowser"}])], active=False)


def promo_objects():
    return [
        {"name": "CrossPromo", "components": [{"type": "SelfCrossPromotionHandler", "configFileUrl": CATALOGUE,
                                               "PromoImage": PROMO + "/PromoImage", "PlayBtn": PROMO + "/PlayBtn",
                                               "OkBtn": PROMO + "/OkBtn", "PromoWindow": PROMO}]},
        {"name": "MoreApps", "components": [
            {"type": "MoreAppsList", "content": MORE_APPS + "/AppsView/Content", "entryTemplate": "MoreAppsEntry", "entryHeight": 118},
            {"type": "MoreAppsHandler", "configFileUrl": CATALOGUE, "_moreAppsBtn": PROMO + "/btnMoreApps", "appsList": "/MoreApps"}]},
        {"name": "NativeAds", "components": [{"type": "NativeAdsHandler", "configFileUrl": CATALOGUE,
                                              "PromoImage": NATIVE + "/PromoImage", "crossBtn": NATIVE + "/crossBtn",
                                              "PlayBtn": NATIVE + "/PlayBtn"}]},
    ]


def first_menu():
    # Hidden until the menu starts: the first launch opens the settings alone.
    return obj("FirstMenu", [stretch(), ads_caller("MainMenu")], active=False, children=[
        label("Title", "menu.title", pos=(0, 210), size=(900, 120), font=96, color=GOLD),
        label("Tagline", "splash.tagline", pos=(0, 130), size=(900, 40), font=26, color=DIM),
        menu_click("btnPlay", "menu.play", (0, 30), (380, 86), color=ACCENT, font=36),
        menu_click("btnSetting", "menu.settings", (0, -70)),
        menu_click("btnFreeCoins", "menu.freecash", (0, -160)),
        menu_click("btnRateUs", "menu.rateus", (-330, -290), (260, 56), font=22),
        menu_click("btnMore", "menu.more", (0, -290), (260, 56), font=22),
        menu_click("btnQuit", "menu.quit", (330, -290), (260, 56), font=22),
        # The offers over this page, pausing (the offers' own button).
        obj("BtnWatchVideoPannel", [rt((-120, -50), (200, 56), (1, 1)), image((0.55, 0.42, 0.1, 1)),
                                    {"type": "Button", "onClick": [call("/Offers", "WatchVideoStore", "BtnClick", "$name")]}],
            [label("Label", "menu.getcoins", "", (0, 0), (200, 56), 22)]),
        promo_window(),
    ])


def settings_panel():
    S = "/Canvas/SettingPanel"
    quality = [button(n, k, (-110 + i * 190, 170), (170, 56), [call(S, "Setting", op)], color=WHITE, sprite="menus/button_normal.png", font=22)
               for i, (n, k, op) in enumerate([("btnLow", "settings.low", "LowQuailty"),
                                                ("btnMedium", "settings.medium", "MediumQuailty"),
                                                ("btnHigh", "settings.high", "HighQuailty")])]
    langs = [button("btnLanguage%d" % i, LANGUAGE_KEYS[i], (-110 + (i % 3) * 190, 80 - (i // 3) * 66), (170, 56),
                    [call(S, "Setting", "setlangauge", i)], font=22) for i in range(6)]
    # The list opens upwards, inside the panel, over the language buttons.
    options = [button("Option%d" % i, None, (0, 234 - i * 46), (280, 44),
                      [call(S + "/LanguageDropdown", "Dropdown", "Select", i)], color=[0.16, 0.19, 0.16, 1], text=DROPDOWN[i], font=22)
               for i in range(len(DROPDOWN))]
    dropdown = obj("LanguageDropdown", [rt((80, -70), (280, 50)), image([0.16, 0.19, 0.16, 1]),
                                        {"type": "Dropdown", "captionText": S + "/LanguageDropdown/Caption",
                                         "list": S + "/LanguageDropdown/List", "options": DROPDOWN, "value": 0},
                                        {"type": "LanguageDDController", "dropDown": S + "/LanguageDropdown",
                                         "otherLanguageCaption": "Français"}],
                   [label("Caption", None, DROPDOWN[0], (0, 0), (280, 50), 24),
                    obj("List", [rt((0, 0), (280, 10))], options, active=False)])
    slider = obj("SoundSlider", [rt((80, -160), (440, 24)), image([0.12, 0.12, 0.12, 1]),
                                 {"type": "Slider", "fillRect": S + "/SoundSlider/Fill",
                                  "handleRect": S + "/SoundSlider/Handle", "minValue": 0, "maxValue": 1, "value": 1}],
                 [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), image(ACCENT)]),
                  obj("Handle", [rt((0, 0), (28, 40), (1, 0.5)), image(WHITE)])])
    children = [
        label("Title", "settings.title", pos=(0, 250), size=(700, 60), font=44, color=GOLD),
        label("QualityLabel", "settings.quality", pos=(-330, 170), size=(240, 50), align="MiddleLeft"),
        *quality,
        label("LanguageLabel", "settings.language", pos=(-330, 80), size=(240, 50), align="MiddleLeft"),
        *langs,
        label("VolumeLabel", "settings.volume", pos=(-330, -160), size=(240, 50), align="MiddleLeft"),
        slider,
        menu_click("btnBackMenu", "settings.back", (-150, -250), (260, 60)),
        button("btnDesktop", "settings.desktop", (150, -250), (260, 60),
               [call("/Canvas/SettingPanel/btnDesktop", "PanelSwitch", "Switch")], font=22,
               extra=(), comps=[{"type": "PanelSwitch", "show": ["/Canvas/DesktopPanel"], "hide": [S]}]),
        dropdown,  # last, so its open list draws over the rows below it
    ]
    return panel("SettingPanel", (960, 620), children, comps=[
        {"type": "Setting", "grahicBtnImage": [S + "/btnLow", S + "/btnMedium", S + "/btnHigh"],
         "normalImage": "menus/button_normal.png", "pressImage": "menus/button_pressed.png",
         "languageBtnImage": [S + "/btnLanguage%d" % i for i in range(6)]}])


def toggle(name, path, pos, operation):
    return obj(name, [rt(pos, (44, 44)), image([0.16, 0.19, 0.16, 1]),
                      {"type": "Toggle", "isOn": False, "checkmark": path + "/Check",
                       "onValueChanged": [call("/Canvas/DesktopPanel", "DesktopSettingsPanel", operation, "$value")]}],
               [obj("Check", [rt((0, 0), (28, 28)), image(ACCENT, raycastTarget=False)])])


def slider(name, path, pos, width, lo, hi, value, operation, whole=False):
    return obj(name, [rt(pos, (width, 24)), image([0.12, 0.12, 0.12, 1]),
                      {"type": "Slider", "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                       "minValue": lo, "maxValue": hi, "wholeNumbers": whole, "value": value,
                       "onValueChanged": [call("/Canvas/DesktopPanel", "DesktopSettingsPanel", operation, "$value")]}],
               [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), image(ACCENT)]),
                obj("Handle", [rt((0, 0), (24, 36), (1, 0.5)), image(WHITE)])])


def desktop_panel():
    """The settings panel's desktop page: view, mouse, window and keys."""
    D = "/Canvas/DesktopPanel"
    op = lambda name, arg=None: [call(D, "DesktopSettingsPanel", name, arg)]
    small = dict(color=[0.16, 0.19, 0.16, 1], font=24)
    row = lambda name, key, y: label(name, key, pos=(-450, y), size=(240, 50), font=24, align="MiddleLeft")
    modes = [button(n, k, (-258 + i * 124, -40), (118, 46), op("SetWindowMode", i), color=WHITE,
                    sprite="menus/button_normal.png", font=17)
             for i, (n, k) in enumerate([("btnWindowed", "desktop.windowed"), ("btnBorderless", "desktop.borderless"),
                                          ("btnFullscreen", "desktop.fullscreen")])]
    keys = []
    for i, (action, key) in enumerate(KEY_ROWS):
        y = 215 - i * 33
        name = "btnKey" + key.capitalize()
        keys += [label("Key" + key.capitalize(), "desktop.key." + key, pos=(175, y), size=(210, 30), font=18, align="MiddleLeft"),
                 button(name, None, (375, y), (170, 29), op("Listen", action), font=18, text="-")]
        if (action, key) in PAD_ROWS:
            keys.append(button("btnPad" + key.capitalize(), None, (530, y), (120, 29), op("ListenPad", action), font=18, text="-"))
    children = [
        label("Title", "desktop.title", pos=(0, 285), size=(700, 60), font=40, color=GOLD),
        row("FovLabel", "desktop.fov", 200),
        slider("FovSlider", D + "/FovSlider", (-150, 200), 300, 60, 120, 91, "SetFieldOfView", whole=True),
        label("FovValue", None, "", pos=(45, 200), size=(80, 40), font=24, align="MiddleLeft"),
        row("SensitivityLabel", "desktop.sensitivity", 140),
        button("btnSensitivityDown", None, (-305, 140), (36, 36), op("StepMouseSensitivity", -1), text="-", **small),
        slider("SensitivitySlider", D + "/SensitivitySlider", (-160, 140), 230, 0.05, 5, 1, "SetMouseSensitivity"),
        button("btnSensitivityUp", None, (-15, 140), (36, 36), op("StepMouseSensitivity", 1), text="+", **small),
        label("SensitivityValue", None, "1.00", pos=(50, 140), size=(70, 40), font=24, align="MiddleLeft"),
        row("InvertYLabel", "desktop.invertY", 80),
        toggle("InvertY", D + "/InvertY", (-300, 80), "SetInvertY"),
        row("VSyncLabel", "desktop.vsync", 20),
        toggle("VSync", D + "/VSync", (-300, 20), "SetVSync"),
        row("WindowLabel", "desktop.window", -40),
        *modes,
        row("MusicLabel", "desktop.music", -160),
        slider("MusicSlider", D + "/MusicSlider", (-165, -160), 250, 0, 1, 1, "SetMusicVolume"),
        label("MusicValue", None, "100 %", pos=(25, -160), size=(80, 40), font=24, align="MiddleLeft"),
        row("FrameCapLabel", "desktop.framecap", -100),
        button("btnFrameCapDown", None, (-300, -100), (36, 36), op("StepFrameCap", -1), text="<", **small),
        label("FrameCapValue", None, "", pos=(-220, -100), size=(110, 40), font=24),
        button("btnFrameCapUp", None, (-140, -100), (36, 36), op("StepFrameCap", 1), text=">", **small),
        # The last-kill camera's switch keeps its own saved state (ShotCameraToggle).
        row("ShotCameraLabel", "settings.shotCamera", -220),
        obj("ShotCamera", [rt((-300, -220), (44, 44)), image([0.16, 0.19, 0.16, 1]),
                           {"type": "Toggle", "isOn": True, "checkmark": D + "/ShotCamera/Check",
                            "onValueChanged": [call(D + "/ShotCamera", "ShotCameraToggle", "SetShotCamera", "$value")]},
                           {"type": "ShotCameraToggle", "toggle": D + "/ShotCamera"}],
            [obj("Check", [rt((0, 0), (28, 28)), image(ACCENT, raycastTarget=False)])]),
        label("KeysLabel", "desktop.keys", pos=(330, 258), size=(460, 30), font=20, color=DIM),
        *keys,
        button("btnResetKeys", "desktop.resetkeys", (455, -260), (220, 54), op("ResetKeys"), font=20),
        button("btnDesktopBack", "settings.back", (0, -280), (260, 60),
               [call(D + "/btnDesktopBack", "PanelSwitch", "Switch")],
               comps=[{"type": "PanelSwitch", "show": ["/Canvas/SettingPanel"], "hide": [D]}]),
    ]
    return panel("DesktopPanel", (1200, 660), children, comps=[{
        "type": "DesktopSettingsPanel",
        "fieldOfViewSlider": D + "/FovSlider", "fieldOfViewText": D + "/FovValue",
        "sensitivitySlider": D + "/SensitivitySlider", "sensitivityText": D + "/SensitivityValue",
        "musicVolumeSlider": D + "/MusicSlider", "musicVolumeText": D + "/MusicValue",
        "invertYToggle": D + "/InvertY", "vsyncToggle": D + "/VSync",
        "windowModeImages": [D + "/btnWindowed", D + "/btnBorderless", D + "/btnFullscreen"],
        "normalImage": "menus/button_normal.png", "pressImage": "menus/button_pressed.png",
        "frameCaps": FRAME_CAPS, "frameCapText": D + "/FrameCapValue", "noCapKey": "desktop.nocap",
        "keyActions": [a for a, _ in KEY_ROWS],
        "keyTexts": [D + "/btnKey%s/Label" % k.capitalize() for _, k in KEY_ROWS],
        "padActions": [a for a, _ in PAD_ROWS],
        "padTexts": [D + "/btnPad%s/Label" % k.capitalize() for _, k in PAD_ROWS]}])


def quit_panel():
    return panel("QuitPanel", (640, 300), [
        label("Question", "quit.question", pos=(0, 60), size=(600, 60), font=32),
        menu_click("btnYes", "quit.yes", (-130, -60), (200, 64)),
        menu_click("btnNo", "quit.no", (130, -60), (200, 64), color=ACCENT),
        native_promo(),
    ])


DARK = [0.12, 0.13, 0.14, 1]
# The store's guns, shown as their models (models/gun_*.glb) turned by a drag
# and drawn by the store's own camera into the picture GunView shows; each
# model's offset (m, along x and z) centres it in that view, at its scale.
GUN_MODELS = [  # model, offset x, offset z, scale
    ("gun_pistol", -0.1642, -0.044, 3.4),
    ("gun_smg", -0.0753, -0.0202, 1.95),
    ("gun_assault_rifle", -0.2009, -0.0538, 1.3),
    ("gun_shotgun", -0.2173, -0.0582, 1.25),
    ("gun_sniper_rifle", -0.2231, -0.0598, 1.1),
    ("gun_machine_gun", -0.2333, -0.0625, 1.15),
]
STORE_GUN_AT = [0, -500, 0]  # far below the menu, where only the store camera looks


def gun_display(i):
    key = GUNS[i][0]
    model, x, z, scale = GUN_MODELS[i]
    mesh = {"name": "Mesh", "layer": "Weapon", "position": [x, 0, z], "rotation": [0, 75, 0], "scale": [scale] * 3,
            "components": [{"type": "MeshFilter", "mesh": "models/%s.glb#World" % model},
                           {"type": "MeshRenderer", "materials": [{"name": "Gun", "color": "#ffffff"}]}]}
    model3d = {"name": "Model3D", "layer": "Weapon", "position": STORE_GUN_AT,
               "components": [{"type": "ObjectRotateController"}], "children": [mesh]}
    return obj("Gun%d" % i, [rt((-200, 40), (640, 320))],
               [label("Name", key, pos=(0, 140), size=(600, 50), font=34, color=GOLD), model3d], active=False)


def gun_button(i, clicks):
    # The gun's picture (tools/art/guns) over its name, in a size under the type scale's first step to fit below it.
    b = button("gunBtn%d" % i, GUNS[i][0], (-525 + i * 210, -290), (196, 64), clicks, color=WHITE,
               sprite="menus/gunbtn_normal.png", font=18)
    name = b["children"][0]
    name["components"][0].update(anchoredPosition=[0, -19], sizeDelta=[196, 26])
    name["components"][1]["fontSize"] = 15
    icon = {"name": "Icon", "components": [rt((0, 9), (150, 40)),
                                           {"type": "Image", "sprite": "menus/icons/%s.png" % GUN_MODELS[i][0],
                                            "preserveAspect": True, "raycastTarget": False}]}
    b["children"].insert(0, icon)
    return b


def store_panel():
    W = "/Canvas/WeaponPanel"
    P = W + "/StorePage"
    st = lambda op, arg=None: [call(W, "Store", op, arg)]
    bars = []
    for r, (key, field) in enumerate([("store.clip", "clip"), ("store.range", "range"),
                                      ("store.accuracy", "accuracy"), ("store.fire", "fire")]):
        y = 170 - r * 60
        bars += [label(field.capitalize() + "Label", key, pos=(300, y), size=(180, 40), font=22, align="MiddleLeft"),
                 obj(field.capitalize() + "BarBack", [rt((480, y), (220, 20)), image(DARK)]),
                 obj(field.capitalize() + "Bar", [rt((480, y), (220, 20)),
                                                  image(ACCENT, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]
    gun_buttons = [gun_button(i, st("SelectedGun", i)) for i in range(len(GUNS))]
    view = {"name": "GunView", "components": [rt((-200, 40), (640, 320)), {"type": "Image", "color": "#ffffff", "cameraTexture": "StoreGun"},
                                              {"type": "PointerRelay", "targets": [P + "/Gun%d" % i for i in range(len(GUNS))]}]}
    camera = {"name": "StoreCamera", "position": [STORE_GUN_AT[0], STORE_GUN_AT[1] + 0.02, -1.7], "components": [{
        "type": "Camera", "targetTexture": "StoreGun", "targetSize": [640, 320], "fieldOfView": 28, "nearClipPlane": 0.3,
        "farClipPlane": 5, "clearFlags": "SolidColor", "backgroundColor": [0.11, 0.13, 0.15, 1],
        "cullingMask": 1024, "followsFieldOfViewSetting": False}]}  # the Weapon layer alone
    light = {"name": "StoreLight", "rotation": [35, 40, 0], "components": [{"type": "Light", "lightType": "directional", "intensity": 1.2}]}
    page = obj("StorePage", [stretch()], [
        obj("DisplayBack", [rt((-200, 40), (660, 340)), image([0, 0, 0, 0.35])]),
        view,
        label("Title", "store.title", pos=(0, 310), size=(600, 60), font=44, color=GOLD),
        label("CoinsLabel", "store.coins", pos=(400, 310), size=(160, 50), font=24, align="MiddleRight"),
        label("TotalCoins", None, "0", pos=(580, 310), size=(120, 50), font=30, color=GOLD, align="MiddleLeft"),
        obj("CoinIcon", [rt((502, 310), (36, 36)), image(WHITE, "icons/coin.png", raycastTarget=False)]),
        button("btnClose", "store.back", (-540, 310), (170, 54), st("Close"), font=22),
        *[gun_display(i) for i in range(len(GUNS))],
        *bars,
        obj("PricePannel", [rt((390, -80), (400, 56)), image([0, 0, 0, 0.4])], [
            label("PriceLabel", "store.price", pos=(-90, 0), size=(200, 50), font=24, align="MiddleRight"),
            label("PriceText", None, "0", pos=(115, 0), size=(180, 50), font=30, color=GOLD, align="MiddleLeft")]),
        button("btnBuy", "store.buy", (390, -160), (260, 70), st("Buy"), color=ACCENT, font=30),
        button("btnSelect", "store.select", (390, -160), (260, 70), st("SelectBtn"), color=ACCENT, font=30),
        *gun_buttons,
        camera,
        light,
    ])
    no_coins = panel("NoCoinsPanel", (640, 320), [
        label("Title", "nocoins.title", pos=(0, 100), size=(600, 60), font=36, color=GOLD),
        label("Text", "nocoins.text", pos=(0, 30), size=(600, 50), font=22),
        button("btnNoCoinsVideo", "nocoins.watch", (-140, -80), (240, 64), st("WatchVideo"), color=ACCENT, font=24),
        button("btnNoCoinsCancel", "nocoins.cancel", (140, -80), (240, 64), st("CancelBtn"), font=24),
    ])
    store = {"type": "Store",
             "Items": [P + "/Gun%d" % i for i in range(len(GUNS))],
             "price": [g[1] for g in GUNS],
             "allGunsBtnImage": [P + "/gunBtn%d" % i for i in range(len(GUNS))],
             "hoverImageGunBtn": "menus/gunbtn_hover.png", "normalImageGunBtn": "menus/gunbtn_normal.png",
             "clip": [g[2] for g in GUNS], "range": [g[3] for g in GUNS],
             "accuracy": [g[4] for g in GUNS], "fire": [g[5] for g in GUNS],
             "clipBar": P + "/ClipBar", "rangeBar": P + "/RangeBar", "accuracyBar": P + "/AccuracyBar", "fireBar": P + "/FireBar",
             "buyButton": P + "/btnBuy", "pricePannel": P + "/PricePannel", "priceText": P + "/PricePannel/PriceText",
             "selectButton": P + "/btnSelect", "errorPannel": W + "/NoCoinsPanel", "totalCoins": P + "/TotalCoins",
             "weaponMenu": W, "MainControl": "/Canvas/FirstMenu", "mainBg": "/Canvas/Background",
             "gunSlectionBg": MENU_PAGE, "levelSelection": "/Canvas/LevelSelection",
             "WatchVideoPannel": "/Canvas/WatchVideoPanel", "gunStor": P, "soundmanager": "/Sounds"}
    return obj("WeaponPanel", [stretch(), store], [page, no_coins], active=False)


def level_selection():
    L = "/Canvas/LevelSelection"
    C = L + "/ChapterView/Content"
    lc = lambda op, arg=None: [call(L, "LevelSelectionController", op, arg)]
    pages, chapters = [], []
    for ch in range(3):
        base = C + "/Chapter%d" % ch
        levels = []
        for lv in range(len(KILLS)):
            col, row = lv % 3, lv // 3
            levels.append(obj("Level%d" % (lv + 1), [rt((-140 + col * 140, 40 - row * 130), (120, 110)), image(BUTTON),
                                                     {"type": "Button", "interactable": False, "onClick": lc("levelBtnClick", lv)}], [
                obj("Glow", [rt((0, 0), (132, 122)), image([1, 0.8, 0.2, 0.35])], active=False),
                # The level's best stars (LevelBests), in a face that has the star.
                label("Best", None, "", (0, -36), (120, 32), 22, color=[1, 0.84, 0.0, 1], face="fonts/DejaVuSans.ttf"),
                label("Number", None, str(lv + 1), (0, 0), (120, 110), 48),
                obj("Lock", [rt((0, 0), (120, 110)), image([0.08, 0.09, 0.08, 0.9], raycastTarget=False)],
                    [obj("Icon", [rt((0, 0), (64, 64)), image(WHITE, "icons/lock.png", raycastTarget=False)])]),
            ]))
        # The chapter's map behind its levels (tools/art/mapviews; chapter 3 plays the desert seen from its north end).
        picture = obj("Picture", [rt((0, 0), (450, 420)), image([0.6, 0.6, 0.6, 1], CHAPTER_PICTURES[ch], raycastTarget=False)])
        pages.append(obj("Chapter%d" % ch, [rt((225 + 450 * ch, 0), (450, 420), (0, 0.5))],
                         [picture, label("ChapterName", CHAPTERS[ch], pos=(0, 170), size=(440, 50), font=26, color=GOLD)] + levels))
        chapters.append({"chapterName": CHAPTERS[ch],
                         "levelButtons": [base + "/Level%d" % (lv + 1) for lv in range(len(KILLS))],
                         "locksImg": [base + "/Level%d/Lock" % (lv + 1) for lv in range(len(KILLS))],
                         "glowbtn": [base + "/Level%d/Glow" % (lv + 1) for lv in range(len(KILLS))],
                         "numberOfKill": KILLS})
    view = obj("ChapterView", [rt((0, 30), (450, 420)), image([0, 0, 0, 0.35]), {"type": "RectMask"},
                               {"type": "ScrollRect", "content": C, "horizontal": True, "vertical": False,
                                "movementType": "Unrestricted"}],
               [obj("Content", [rt((0, 0), (1350, 420), (0, 0.5), pivot=(0, 0.5))], pages)])
    show_objective = [call(L + "/btnBriefing", "PanelSwitch", "Switch")]
    return obj("LevelSelection", [stretch(), ads_caller("Selection"), {"type": "LevelData", "chapterData": chapters},
                                  {"type": "LevelSelectionController", "levelData": L, "playButton": L + "/btnStartMission",
                                   "weaponMenu": "/Canvas/WeaponPanel", "loadingScreen": "/Canvas/LoadingScreen",
                                   "scrollRect": L + "/ChapterView", "killText": L + "/KillText",
                                   "levelText": L + "/LevelText", "content": C},
                                  {"type": "ChapterArrows", "selection": L, "left": [L + "/btnLeft", L + "/btnLeft/Label"],
                                   "right": [L + "/btnRight", L + "/btnRight/Label"]},
                                  {"type": "LevelBests", "levelData": L}], [
        label("Title", "levels.title", pos=(0, 310), size=(600, 60), font=44, color=GOLD),
        button("btnLevelBack", "levels.back", (-540, 310), (170, 54), lc("BtnBack"), font=22),
        view,
        button("btnLeft", None, (-300, 30), (90, 90), lc("Left"), text="<", font=48),
        button("btnRight", None, (300, 30), (90, 90), lc("Right"), text=">", font=48),
        label("LevelText", "levels.pick", pos=(-240, -230), size=(360, 50), font=30, color=GOLD, align="MiddleRight"),
        label("KillsLabel", "levels.kills", pos=(40, -230), size=(140, 50), font=24, align="MiddleRight"),
        label("KillText", None, "-", pos=(175, -230), size=(100, 50), font=30, color=GOLD, align="MiddleLeft"),
        obj("btnBriefing", [rt((-150, -300), (240, 60)), image(BUTTON),
                            {"type": "Button", "onClick": lc("MissionBtn", 0) + show_objective},
                            {"type": "PanelSwitch", "show": ["/Canvas/ObjectivePanel"], "hide": [L]}],
            [label("Label", "levels.briefing", size=(240, 60), font=24)], active=True),
        button("btnStartMission", "levels.play", (150, -300), (240, 60), lc("btnPlay"), color=ACCENT, font=28, active=False),
    ], active=False)


def objective_panel():
    O = "/Canvas/ObjectivePanel"
    mo = lambda op: [call(O, "MissionObjective", op)]
    p = panel("ObjectivePanel", (760, 460), [
        label("Title", "objective.title", pos=(0, 170), size=(700, 60), font=40, color=GOLD),
        label("KillLabel", "objective.kill", pos=(-80, 70), size=(420, 50), font=28, align="MiddleRight"),
        label("MissionText", None, "0", pos=(200, 70), size=(120, 50), font=36, color=GOLD, align="MiddleLeft"),
        label("C4Label", "objective.c4", pos=(-80, 0), size=(420, 50), font=28, align="MiddleRight"),
        label("PlantBombText", None, "0", pos=(200, 0), size=(120, 50), font=36, color=GOLD, align="MiddleLeft"),
        button("btnObjectiveBack", "objective.back", (-150, -140), (220, 64), mo("BtnBack"), font=24),
        button("btnGO", "objective.go", (150, -140), (220, 64), mo("BtnGO"), color=ACCENT, font=30),
    ])
    p["components"].append({"type": "MissionObjective", "missionText": O + "/MissionText", "PlantBombText": O + "/PlantBombText",
                            "levelMenu": "/Canvas/LevelSelection", "loadingScreen": "/Canvas/LoadingScreen",
                            "objective": [{"TotalKill": k, "plantBomb": c} for k, c in zip(KILLS, C4)]})
    return p


def offers_panel():
    V = "/Canvas/WatchVideoPanel"
    click = [call("/Offers", "WatchVideoStore", "BtnClick", "$name")]
    cards = []
    for i, (views, coins) in enumerate(OFFERS):
        cards.append(obj("Offer%d" % (i + 1), [rt((-450 + i * 300, 10), (270, 300)), image([0.1, 0.12, 0.1, 0.9])], [
            label("RewardText", None, "", pos=(0, 100), size=(260, 50), font=30, color=GOLD),
            label("VideosLabel", "offers.videos", pos=(0, 40), size=(260, 40), font=22, color=DIM),
            label("Count", None, "0", pos=(-40, -5), size=(70, 50), font=34, align="MiddleRight"),
            label("Slash", None, "/", pos=(0, -5), size=(20, 50), font=34),
            label("Total", None, str(views), pos=(40, -5), size=(70, 50), font=34, align="MiddleLeft"),
            button("watc%d" % (i + 1), "offers.watch", (0, -100), (200, 60), click, color=ACCENT, font=24),
        ]))
    no_conn = panel("NoConnectionPanel", (620, 300), [
        label("Title", "noconn.title", pos=(0, 80), size=(580, 60), font=36, color=GOLD),
        label("Text", "noconn.text", pos=(0, 10), size=(580, 50), font=22),
        button("btnErrorOk", "noconn.ok", (0, -90), (200, 60), click, color=ACCENT, font=26),
    ])
    return obj("WatchVideoPanel", [stretch(), image([0.03, 0.04, 0.04, 0.92])], [
        label("Title", "offers.title", pos=(0, 300), size=(600, 60), font=44, color=GOLD),
        label("Hint", "offers.hint", pos=(0, 240), size=(900, 40), font=22, color=DIM),
        label("CoinsLabel", "store.coins", pos=(400, 300), size=(160, 50), font=24, align="MiddleRight"),
        label("Money", None, "0", pos=(580, 300), size=(120, 50), font=30, color=GOLD, align="MiddleLeft"),
        obj("CoinIcon", [rt((502, 300), (36, 36)), image(WHITE, "icons/coin.png", raycastTarget=False)]),
        *cards,
        button("btnCancel", "offers.back", (0, -260), (240, 60), click, font=24),
        no_conn,
    ], active=False)


def offers_controller():
    V = "/Canvas/WatchVideoPanel"
    return {"name": "Offers", "components": [{
        "type": "WatchVideoStore",
        "numberOfvideo": [o[0] for o in OFFERS], "reward": [o[1] for o in OFFERS],
        "watchvideoCount": [V + "/Offer%d/Count" % (i + 1) for i in range(4)],
        "TotalWatchVideoText": [V + "/Offer%d/Total" % (i + 1) for i in range(4)],
        "rewardText": [V + "/Offer%d/RewardText" % (i + 1) for i in range(4)],
        "money": V + "/Money", "videoStore": V, "mainPannel": "/Canvas/FirstMenu",
        "gunStore": "/Canvas/WeaponPanel/StorePage", "erroPanel": V + "/NoConnectionPanel"}]}


def loading_screen():
    return obj("LoadingScreen", [stretch(), image([0.02, 0.02, 0.02, 1])], [
        label("Text", "loading.text", pos=(0, 0), size=(600, 80), font=44, color=GOLD)], active=False)


def sounds():
    return {"name": "Sounds", "components": [
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.5, "bus": "ui"},
        {"type": "SoundManager", "btnSoundSource": "/Sounds", "btnSoundClip": "sounds/ui/click.ogg",
         "btnSoundClip2": "sounds/ui/go.ogg"}]}


def menu_music():
    return {"name": "MenuMusic", "components": [
        {"type": "AudioSource", "clip": "music/menu.ogg", "loop": True, "playOnAwake": True, "volume": 0.6, "bus": "music"}]}


def ads_caller(location):
    return {"type": "AdsCaller", "adLocation": location}


def ad_objects():
    # The configuration wakes first; the AdMob wrapper and Lovin (with the
    # Chartboost listener) stay for the whole run. The identifiers are the
    # sandbox networks' test values.
    return [
        {"name": "AdsIds", "components": [{
            "type": "AdsIds", "bannerPosition": "Bottom", "bannerSize": "SmartBanner",
            "chartboostId": "sandbox-chartboost-app", "chartboostSignature": "sandbox-chartboost-signature",
            "adAppId": "sandbox-admob-app", "adMobBanner": "sandbox-admob-banner",
            "adMobInterstitial": "sandbox-admob-interstitial", "applovinSdkKey": "sandbox-applovin-key",
            "videoAdNetworkId": "sandbox-video-game"}]},
        {"name": "AdMob", "components": [{"type": "AdMobWrapper"}]},
        {"name": "Lovin", "components": [{"type": "Lovin", "MenuSceneName": 1}, {"type": "ChartBoostListeners"}]},
    ]


def sky():
    # The menu camera sees the dusk sky 16 m off and the clouds 14 m off,
    # which come in at x 15, heights 2 to 4, and go at x -15; three clouds
    # at a time, each replaced by a new one as it leaves (EnvironmentScript).
    return [
        {"name": "MenuCamera", "position": [0, 0.5, -14], "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 1, "farClipPlane": 40, "clearFlags": "SolidColor",
             "backgroundColor": [0.14, 0.11, 0.09, 1]}]},
        {"name": "Sky", "position": [0, 0.5, 2], "scale": [14, 14, 1], "components": [
            {"type": "SpriteRenderer", "sprite": "menus/sky_menu.png", "sortingOrder": -10}]},
        {"name": "Env", "components": [{"type": "EnvironmentScript", "clouds": ["MenuCloud%d" % i for i in range(6)]}
                                       for _ in range(3)]},
    ]


def cloud_template(i):
    return {"name": "MenuCloud%d" % i, "scale": [5, 5, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "menus/cloud%d.png" % i}, {"type": "CloudScript"}]}


def fps_menu():
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                            {"type": "RectTransform"}, {"type": "OpenUrlNotice", "notice": "/Canvas/UrlNotice"}], [
        obj("Background", [stretch(), image(WHITE, MENU_DUNES, raycastTarget=False)]),
        first_menu(), settings_panel(), desktop_panel(), quit_panel(), store_panel(), level_selection(), objective_panel(),
        offers_panel(), loading_screen(), more_apps_page(), url_notice()])
    menu = {"name": "Menu", "components": [{
        "type": "MainMenu_FPS", "weaponPannel": "/Canvas/WeaponPanel", "settingPannel": "/Canvas/SettingPanel",
        "firstMenu": "/Canvas/FirstMenu", "watchVideoPannel": "/Canvas/WatchVideoPanel", "quitPannel": "/Canvas/QuitPanel",
        "store": "/Canvas/WeaponPanel", "soundSlider": "/Canvas/SettingPanel/SoundSlider", "soundManager": "/Sounds",
        "menusprite": STORE_PAGE, "bg": "/Canvas/Background",
        "detailsPagePrefix": "https://play.google.com/store/apps/details?id=",
        "developerPage": "https://play.google.com/store/apps/developer?id=Korvane+Games"}]}
    return {"name": "FPS_Menu", "objects": ad_objects() + [sounds(), menu_music(), menu, offers_controller()] + sky() + [canvas] + promo_objects()}


def ads_test():
    # The ad test scene: two panels with their callers, and a manual panel
    # with one button per network call.
    T, S = "/Tester", "/Canvas/ShowAds"
    tc = lambda op: [call(T, "AdsTest", op)]
    sc = lambda op: [call(S, "ShowAds", op)]
    simple = ["ChartBoostMMEnd", "ChartBoostGLEnd", "ChartBoostStatic", "ChartBoost", "AdMobBanner", "HideAdMobBanner",
              "DestroyAdMobBanner", "AdMobInterstitial", "ShowAppLovin", "ShowAppLovinBanner", "HideAppLovinBanner",
              "DestroyAppLovinBanner", "ShowVungle", "ShowVideoAdNetwork"]
    rewarded = ["ShowAppLovinRewarded", "ShowVideoAdNetworkRewardedAd", "ShowRewardedAd", "VungleRewarded"]
    grid = lambda names: [button(n, None, (-320 + (i % 3) * 320, 110 - (i // 3) * 64), (300, 54), sc(n), text=n, font=18)
                          for i, n in enumerate(names)]
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                            {"type": "RectTransform"}], [
        obj("Background", [stretch(), image(WHITE, MENU_PAGE, raycastTarget=False)]),
        label("Title", None, "Ad test", pos=(0, 320), size=(600, 60), font=40, color=GOLD),
        button("BtnMainMenu", None, (-400, 250), (240, 56), tc("BtnMainMenu"), text="Main menu", font=22),
        button("BtnSelection", None, (-130, 250), (240, 56), tc("BtnSelection"), text="Selection", font=22),
        button("BtnGamePlay", None, (140, 250), (240, 56), tc("BtnGamePlay"), text="GamePlay", font=22),
        obj("MainMenuPannel", [rt((480, 250), (200, 56)), ads_caller("MainMenu")],
            [label("Label", None, "main menu", size=(200, 56), font=20, color=DIM)], active=False),
        obj("selectionPannel", [rt((480, 250), (200, 56)), ads_caller("Selection")],
            [label("Label", None, "selection", size=(200, 56), font=20, color=DIM)], active=False),
        obj("ShowAds", [stretch(), {"type": "ShowAds", "simple": S + "/Simple", "rewarded": S + "/Rewarded"}], [
            button("EnableSimple", None, (-160, 190), (300, 50), sc("EnableSimple"), text="Interstitials", font=20),
            button("EnableRewarded", None, (160, 190), (300, 50), sc("EnableRewarded"), text="Rewarded", font=20),
            obj("Simple", [stretch()], grid(simple), active=False),
            obj("Rewarded", [stretch()], grid(rewarded), active=False)])])
    return {"name": "AdsTest", "objects": ad_objects() + [
        {"name": "Tester", "components": [{"type": "AdsTest", "MainMenuPannel": "/Canvas/MainMenuPannel",
                                           "selectionPannel": "/Canvas/selectionPannel"}]},
        canvas]}


def splash():
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                            {"type": "RectTransform"}], [
        # The desert's street, drawn from the map (tools/art/mapviews), darkened to dusk under a band for the title.
        obj("Background", [stretch(), image([0.62, 0.52, 0.44, 1], "menus/map_splash.png", raycastTarget=False)]),
        obj("Band", [rt((0, 0), (0, 300), (0, 0.5), (1, 0.5)), image([0.05, 0.04, 0.03, 0.55], raycastTarget=False)]),
        label("Title", "splash.title", pos=(0, 40), size=(1000, 140), font=120, color=GOLD),
        label("Tagline", "splash.tagline", pos=(0, -60), size=(1000, 50), font=30, color=DIM),
        label("Loading", "loading.text", pos=(0, -280), size=(600, 40), font=24, color=DIM)])
    return {"name": "Splash", "objects": [
        {"name": "GameData", "components": [{"type": "GameData"}]},
        {"name": "RewardData", "components": [{"type": "RewardData"}]},
        {"name": "SceneSwitch", "components": [{"type": "SceneSwitch", "time": 2, "isClearPrefrence": False}]},
        canvas]}


def write(name, scene, keep_objects=()):
    path = os.path.join("scenes", name + ".scene.json")
    # Objects other work placed in the scene (the ad objects) are kept.
    if keep_objects and os.path.exists(path):
        old = json.load(open(path, encoding="utf-8"))
        mine = {o["name"] for o in scene["objects"]}
        scene["objects"] += [o for o in old.get("objects", []) if o["name"] not in mine]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


write("FPS_Menu", fps_menu())
write("AdsTest", ads_test())
for i in range(6):
    with open(os.path.join("scenes", "templates", "MenuCloud%d.template.json" % i), "w", encoding="utf-8") as f:
        json.dump(cloud_template(i), f, ensure_ascii=False, indent=1)
        f.write("\n")
write("Splash", splash(), keep_objects=True)
