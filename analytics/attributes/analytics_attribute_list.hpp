/*
 * Holds the attribute family as lists of entries and defines no class until a caller hands a list
 * two macros. The attribute header passes a class-writing macro for FIXED and an empty one for
 * OWN, so an OWN entry expands to nothing and needs its class written by hand there. The list an
 * entry sits in picks its base class, and with it the value type the constructor takes. The last
 * argument of the three-part entries only names the accessor: PlayerXP is read through
 * PlayerXPLevel(). Identifiers need not be unique, since EnemyMisses and NumEnemyStrikesMissed
 * both write "enemy_misses".
 */
#pragma once
// The analytics attribute family, one list per kind. Each entry is a type with a fixed
// identifier and one field,
//   FIXED(Type, "identifier", Field)
// (the decimal and enumeration lists add the value type), or a type declared by hand because its
// identifier is built from a field or it nests an enumeration,
//   OWN(Type)
// analytics_attributes.hpp expands the FIXED entries into classes.

#define QS_ANALYTICS_INTEGER_ATTRIBUTES(FIXED, OWN)                               \
    FIXED(AbsoluteDay, "absolute_day", Value)                                     \
    FIXED(BonusBagsCollectedCount, "endless_bonus_bags_collected_count", Value)   \
    FIXED(CashAwarded, "cash_awarded", Value)                                     \
    FIXED(CashBagsCollectedCount, "endless_cash_bags_collected_count", Value)     \
    FIXED(CashBagsCollectedTotal, "endless_cash_bags_collected_total", Value)     \
    FIXED(CashEarned, "cash_earned", Value)                                       \
    FIXED(CashPurchased, "cash_purchased", Value)                                 \
    FIXED(ConnectedFriends, "connected_friends", Value)                           \
    FIXED(ConvertedGUID, "converted_guid", Value)                                 \
    FIXED(ConvertedPurchaseId, "converted_purchase_id", Value)                    \
    FIXED(CurrencyReceived, "currency_received", Value)                           \
    FIXED(CurrencySpent, "currency_spent", Value)                                 \
    FIXED(CurrentHealth, "endless_current_health", Value)                         \
    FIXED(CurrentShield, "endless_current_shield", Value)                         \
    FIXED(EndlessFriendsOvertaken, "endless_friends_overtaken", Value)            \
    FIXED(EndlessWaveReached, "endless_wave_reached", Value)                      \
    FIXED(EnemiesOnScreen, "enemies_on_screen", Value)                            \
    OWN(EnemyActualDamageCaused)                                                  \
    OWN(EnemyActualRangedDamageCaused)                                            \
    OWN(EnemyDamageCaused)                                                        \
    FIXED(EnemyMisses, "enemy_misses", Value)                                     \
    OWN(EnemyTypeHit)                                                             \
    OWN(EnemyTypeKilled)                                                          \
    FIXED(FloorEnteredCount, "floor_entered_count", Value)                        \
    FIXED(FloorNumber, "floor_number", Value)                                     \
    FIXED(FloorReplayCount, "replay_count", Value)                                \
    FIXED(GoldEarned, "gold_earned", Value)                                       \
    FIXED(GoldPurchased, "gold_purchased", Value)                                 \
    FIXED(HealthAtWaveStart, "endless_health_at_wave_start", Value)               \
    FIXED(HealthLost, "endless_health_lost", Value)                               \
    FIXED(IAPPurchaseID, "iap_purchase_id", Value)                                \
    FIXED(InGameMessageId, "in_game_message_id", Value)                           \
    FIXED(InventoryItemCount, "inventory_item_count", Value)                      \
    OWN(KicksDamage)                                                              \
    FIXED(NumCombosExecuted, "num_combos", Value)                                 \
    FIXED(NumCrouches, "num_crouches", Value)                                     \
    FIXED(NumEnemiesKilled, "enemies_killed", Value)                              \
    FIXED(NumEnemyStrikesMissed, "enemy_misses", Value)                           \
    OWN(NumIncorrectSwipes)                                                       \
    OWN(NumIncorrectTaps)                                                         \
    OWN(NumInfoClicks)                                                            \
    FIXED(NumJumps, "num_jumps", Value)                                           \
    OWN(NumKicksContacted)                                                        \
    OWN(NumKicksExecuted)                                                         \
    FIXED(NumPunchesContacted, "punches_hit", Value)                              \
    FIXED(NumPunchesExecuted, "punches_made", Value)                              \
    FIXED(NumSmartBombUsed, "num_gun_used", Value)                                \
    FIXED(NumTagsUsed, "tags_used", Value)                                        \
    FIXED(NumTargetedEnemies, "targeted_enemies", Value)                          \
    FIXED(NumWeaponsContacted, "weapons_hit", Value)                              \
    FIXED(NumWeaponSwings, "weapon_swings", Value)                                \
    FIXED(PauseCount, "pause_count", Value)                                       \
    OWN(PlayerLevel)                                                              \
    FIXED(PlayerXP, "player_xp", PlayerXPLevel)                                   \
    FIXED(PunchDamage, "punches_damage", Value)                                   \
    FIXED(PurchaseId, "purchase_id", Value)                                       \
    FIXED(ReviveCount, "revive_count", NumRevives)                                \
    FIXED(ScoreAchieved, "score_achieved", Value)                                 \
    OWN(SessionID)                                                                \
    FIXED(SlotCashSpentAmount, "slot_cash_spent_amount", Value)                   \
    FIXED(SlotCashWinAmount, "slot_cash_win_amount", Value)                       \
    FIXED(SlotConsecutivePlay, "slot_consecutive_play", Value)                    \
    FIXED(SlotCurrentAttempts, "slot_current_attempts", Value)                    \
    FIXED(SlotGoldWinAmount, "slot_gold_win_amount", Value)                       \
    FIXED(SmartBombsRemaining, "smart_bombs_remaining", Value)                    \
    FIXED(SmartBombsUsed, "smart_bombs_used", Value)                              \
    FIXED(StrikesReceived, "strikes_received", Value)                             \
    FIXED(SuccessfulEvades, "successful_evades", Value)                           \
    FIXED(TattooPerkSlotsRemaining, "tattoo_perk_slots_remaining", Value)         \
    FIXED(TattooSlotFilled, "tattoo_slot_filled", Value)                          \
    FIXED(TimesEnteredMenu, "times_entered_menu", Value)                          \
    FIXED(TotalCurrentCurrency, "total_current_currency", Value)                  \
    FIXED(VendingMachinePurchaseAmount, "vending_machine_purchase_amount", Value) \
    FIXED(VestChargesAtStart, "vest_charges_at_start", Value)                     \
    FIXED(VestChargesRemaining, "vest_charges_remaining", Value)                  \
    FIXED(VestChargesUsed, "vest_charges_used", Value)                            \
    FIXED(WeaponDamage, "weapons_damage", Value)

// The generated constructor takes an optional string, so an absent text stays distinct from an
// empty one, and the accessor returns a reference that lives only as long as the attribute.
// PlayerAttackPower is read through AttackID() but reported as "attack_power".
// RealWorldCurrencyUsed is written by hand because it adds a reader of the device's region; it
// shares the identifier "local_currency" with LocalCurrency. TattooPerkItem is by hand because
// slot 2 has to give "tattoo_perk_item_2".
#define QS_ANALYTICS_TEXT_ATTRIBUTES(FIXED, OWN)                \
    FIXED(AbTestGroups, "group_names", Value)                   \
    FIXED(ApplicationVersion, "app_version", Value)             \
    FIXED(CashPurchasedID, "cash_purchased_id", Value)          \
    FIXED(ComboList, "combo_counts", Value)                     \
    FIXED(ConsumableUniqueTag, "consumable_unique_tag", Value)  \
    FIXED(Date, "date", Value)                                  \
    FIXED(DeviceModel, "device_model", Value)                   \
    FIXED(DiedFrom, "died_from", Value)                         \
    FIXED(FloorSuccess, "floor_success", Value)                 \
    FIXED(GoldPurchasedID, "gold_purchased_id", Value)          \
    FIXED(InventoryItem, "inventory_item", Value)               \
    FIXED(LocalCurrency, "local_currency", Value)               \
    FIXED(PaymentProvider, "payment_provider", Value)           \
    FIXED(PlayerAttackPower, "attack_power", AttackID)          \
    FIXED(PlayerDefensePower, "defense_power", DefenseID)       \
    FIXED(PlayerGunEquipped, "gun_equiped", Value)              \
    OWN(RealWorldCurrencyUsed)                                  \
    FIXED(RecommendationItem, "recommendation_item", Value)     \
    FIXED(StoreProductId, "store_product_id", Value)            \
    FIXED(TattooBoughtPerkFor, "tattoo_bought_perk_for", Value) \
    OWN(TattooPerkItem)                                         \
    FIXED(TattooPerkPurchased, "tattoo_perk_purchased", Value)  \
    FIXED(Territory, "territory", Value)

// Each FIXED entry becomes a class with an explicit bool constructor. Explicit stops a bare bool
// from turning into an attribute, but not a number from turning into a bool: TimedOut(5) holds
// true. PerkAppliesToGameMode also takes a slot, and slot 3 is reported as
// "perk_applies_to_game_mode_3", which a fixed identifier could not express. When appending an
// entry, give the present last line a trailing backslash, or the new entry falls outside the
// macro.
#define QS_ANALYTICS_FLAG_ATTRIBUTES(FIXED, OWN)                                                  \
    FIXED(DidQuit, "endless_did_quit", Value)                                                     \
    FIXED(DidRevive, "endless_did_revive", Value)                                                 \
    FIXED(EndlessFirstTime, "endless_first_time", Value)                                          \
    FIXED(FacebookAcceptedLegalText, "accepted_legal_text", Value)                                \
    FIXED(FacebookActionSuccess, "action_successful", Value)                                      \
    FIXED(InGameMessageIsReviewRequest, "in_game_message_is_review_request", Value)               \
    FIXED(InGameMessageResponse, "in_game_message_response", Value)                               \
    FIXED(NoCharacterLoaded, "no_character_loaded", Value)                                        \
    OWN(PerkAppliesToGameMode)                                                                    \
    FIXED(RecommendationMadePurchase, "recommendation_made_purchase", Value)                      \
    FIXED(SlotBoughtCashBeforeAttemptPurchase, "slot_bought_cash_before_attempt_purchase", Value) \
    FIXED(TimedOut, "timed_out", Value)                                                           \
    FIXED(WasSkipped, "skipped", Value)

// The fourth argument becomes the template argument of EnumNameAttribute and the type of both
// constructor and accessor. It is looked up where the list is expanded, not here, so the
// enumeration's header has to be included before that point, and EnemyTypeHit resolves inside the
// attribute namespace. The OWN types expose their enumeration under a nested alias, such as
// CurrencyUsed::CurrencyType, which a FIXED entry has no place for. GameMode writes "game_mode",
// as does NewStyleGameMode from the composite list.
#define QS_ANALYTICS_ENUMERATION_ATTRIBUTES(FIXED, OWN)                                                \
    FIXED(ConsumableEffect, "consumable_effect", Value, ::qs::catalogue::ConsumedEffect)               \
    FIXED(CurrencyTypeReceived, "currency_type_received", Value, ::qs::IAPCurrencyType)                \
    OWN(CurrencyUsed)                                                                                  \
    OWN(FacebookGender)                                                                                \
    OWN(GameMode)                                                                                      \
    FIXED(Killer, "killer", Value, EnemyTypeHit::EnemyType)                                            \
    FIXED(PauseMenuExitOption, "exit_option", Value, ::qs::FrontendSendAnalyticsEvent::PauseEventType) \
    OWN(PurchaseOriginType)                                                                            \
    OWN(RecommendationItemType)                                                                        \
    FIXED(SmartBombExpireState, "expire_state", Value, ::qs::WeaponSelectionMode::WeaponModeExpireState)

// Each value is a vector of optional strings, so a single element can be absent while the list
// keeps its length and order. The constructor moves the vector in and the accessor returns a
// reference to the stored one. Three entries share the accessor name EquipmentNames without a
// clash, because each sits in its own class. No entry here uses OWN, yet the parameter has to
// stay: the header expands the lists with the same pair of arguments.
#define QS_ANALYTICS_TEXT_LIST_ATTRIBUTES(FIXED, OWN)                \
    FIXED(AttackReplay, "attack_replay", AttackNames)                \
    FIXED(BonusBagsContents, "endless_bonus_bags_contents", Value)   \
    FIXED(ItemsUsed, "items_used", ItemNames)                        \
    FIXED(PerksActive, "perks_active", PerkNames)                    \
    FIXED(PlayerClothesEquipped, "clothes_equipped", EquipmentNames) \
    FIXED(PlayerEquipmentFitted, "equipment_fitted", EquipmentNames) \
    FIXED(PlayerTattooEquipped, "tattoo_equipped", EquipmentNames)   \
    FIXED(SecondaryObjectivesCompleted, "secondary_objectives_completed", SecondaryObjectives)

// Values are TimeSpan durations, not numbers of seconds. The three cumulative types are written by
// hand for their CurrentCumulativeTime() readers, which add running time to a stored total. The
// mission and endless readers share one floor timer, and the latest level's IsEndless decides
// which of them counts it: with 100 s stored in each and 20 s on the timer of a campaign level,
// the mission total gives 120 s and the endless one stays at 100 s. TattooPerkTimeRemaining builds
// its identifier from the slot.
#define QS_ANALYTICS_WHOLE_SECONDS_ATTRIBUTES(FIXED, OWN)                                                 \
    OWN(CumulativeEndlessModeTime)                                                                        \
    OWN(CumulativeGameTime)                                                                               \
    OWN(CumulativeMissionTime)                                                                            \
    FIXED(EndlessTimeBetweenNotificationAndPlay, "endless_time_between_notification_and_district", Value) \
    FIXED(PerkCollectedEndlessTime, "perk_collected_endless_time", Value)                                 \
    FIXED(PerkCollectedMissionTime, "perk_collected_mission_time", Value)                                 \
    FIXED(PerkRedeemedEndlessTime, "perk_redeemed_endless_time", Value)                                   \
    FIXED(PerkRedeemedMissionTime, "perk_redeemed_mission_time", Value)                                   \
    FIXED(SessionLength, "session_length", Value)                                                         \
    OWN(TattooPerkTimeRemaining)

// The whole-second, tenths and plain-second lists expand through one shared duration macro and
// differ only in the base class it is given. Their constructors and accessors are the same, so
// moving an entry from one list to another still compiles at the call sites while the type gets a
// different base, and the text that base writes. Choose the list by the precision the report
// expects.
#define QS_ANALYTICS_TENTHS_OF_SECONDS_ATTRIBUTES(FIXED, OWN) \
    FIXED(EndlessWaveTime, "endless_wave_time", Value)        \
    FIXED(TimeSpentInMenu, "time_spent_in_menu", Value)       \
    FIXED(TimeTaken, "time_taken", Value)

// The accessor returns the whole TimeSpan, so its raw count is in ticks. The hours conversion in
// NonPayerPlayTime uses 36,000,000,000 ticks to the hour, which makes one second 10,000,000 ticks.
// Build a value with TimeSpanFromSeconds, as the cumulative readers do, rather than from a bare
// number. The identifier need not resemble the type: TimeTilFirstContact is reported as
// "first_hit_time".
#define QS_ANALYTICS_SECONDS_ATTRIBUTES(FIXED, OWN)     \
    FIXED(TimeInLevel, "level_time", Value)             \
    FIXED(TimeTilFirstContact, "first_hit_time", Value) \
    FIXED(TimeViewed, "time_viewed", Value)

// The fourth argument sets the stored type as well as that of the constructor and accessor.
// SlotAverageTimeBetweenOpen is the one float among doubles, so a double passed to it in
// parentheses is narrowed silently, and reading it back can differ from what was passed. LocalCost
// and RealWorldCurrencySpent are separate types to the caller but write the same identifier,
// "local_cost".
#define QS_ANALYTICS_INVARIANT_DECIMAL_ATTRIBUTES(FIXED, OWN)                                                        \
    FIXED(LocalCost, "local_cost", Value, double)                                                                    \
    FIXED(RealWorldCurrencySpent, "local_cost", Value, double)                                                       \
    FIXED(SlotAverageTimeBetweenOpen, "slot_average_time_between_open", Value, float)                                \
    FIXED(SlotAverageTimeBetweenOpenWithMultiplier, "slot_average_time_between_open_with_multiplier", Value, double) \
    FIXED(SlotMaxTimeBetweenOpen, "slot_max_time_between_open", Value, double)                                       \
    FIXED(SlotMaxTimeBetweenOpenWithMultiplier, "slot_max_time_between_open_with_multiplier", Value, double)         \
    FIXED(SlotMinTimeBetweenOpen, "slot_min_time_between_open", Value, double)                                       \
    FIXED(SlotMinTimeBetweenOpenWithMultiplier, "slot_min_time_between_open_with_multiplier", Value, double)

// Stays apart from the invariant list because the base class is chosen per list, not per entry:
// this one is expanded with LocalDecimalAttribute. Its entry becomes a class holding a double,
// built from a number of days and read through OwnedTimeDays(). A new entry needs all four
// arguments, since leaving out the value type stops the preprocessor.
#define QS_ANALYTICS_LOCAL_DECIMAL_ATTRIBUTES(FIXED, OWN) \
    FIXED(RetainedPlayer, "retained_player", OwnedTimeDays, double)

// The composite forms write texts of their own; all are declared by hand.
#define QS_ANALYTICS_COMPOSITE_ATTRIBUTES(FIXED, OWN) \
    OWN(CampaignProgress)                             \
    OWN(Conversion)                                   \
    OWN(FirstContactType)                             \
    OWN(FloorId)                                      \
    OWN(NewStyleGameMode)                             \
    OWN(NonPayerPlayTime)                             \
    OWN(SlotWinCombination)                           \
    OWN(SocialNetworks)                               \
    OWN(TimeOfDay)                                    \
    OWN(UserCampaignProgress)
