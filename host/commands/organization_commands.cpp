// Organisations: the list and detail screens' queries, creating, leaving and deleting an
// organisation, its members and collections, and moving items into organisations and between
// their collections. Counts and roles are read from the open vault; members and the
// administrators' collection list come from the server.
#include "accounts/app_core.h"
#include "api/path_segment.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "organizations/organization_key.h"
#include "organizations/organization_overview.h"
#include "platform/url_opener.h"
#include "vault/vault_actions.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// The shared pointer keeps this vault alive for the caller even if the store moves on to another
// one. Callers that keep pointers into the vault must hold it in a local as long as they use them.
std::shared_ptr<const VaultIndex> openVault(AppStore& store) {
  store.requireKeyRing();
  auto vault = store.snapshot().vault;
  // A snapshot may carry no vault, so this test is needed before a caller can dereference the
  // result.
  if (!vault) throw std::runtime_error("Vault is locked");
  return vault;
}

// The summary must carry an organization, as the pointer is dereferenced untested. The role goes
// out both as a label to show and as two flags, so the page need not compare label texts.
json summaryJson(const OrganizationSummary& summary) {
  const OrganizationView& organization = *summary.organization;
  return json{{"id", organization.id},
              {"name", organization.name},
              {"roleLabel", organizationUserTypeLabel(organization.type)},
              {"isAdmin", administers(organization.type)},
              {"isOwner", organization.type == OrganizationUserType::Owner},
              {"itemCount", summary.itemCount},
              {"collectionCount", summary.collectionCount}};
}

// A key of the wrong length counts as none: nothing is ever wrapped with it.
bool holdsUsableKey(const KeyRing& ring, std::string_view organizationId) {
  // No key and a key that makes the lookup throw both come out as false, so one bad key does not
  // stop the organisation's page from loading.
  try {
    return findOrganizationKey(ring, organizationId) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

// An accepted member always needs confirmation, but can be confirmed only when the organisation's
// key is held and the member has a user id. Accepted without the key therefore gives
// needsConfirmation true and canConfirm false. A member without a user id is never isSelf, since
// an empty optional does not equal a string.
json memberJson(const OrganizationMember& member, const std::string& ownUserId, bool keyHeld) {
  // The status is a plain number, so the enumerators are cast for the comparison. A number
  // matching neither Accepted nor Confirmed leaves both flags false.
  const bool accepted = member.status == static_cast<int>(OrganizationUserStatusType::Accepted);
  return json{{"id", member.id},
              {"userId", member.userId ? json(*member.userId) : json(nullptr)},
              {"name", member.name},
              {"email", member.email},
              {"roleLabel", organizationUserTypeLabel(static_cast<OrganizationUserType>(member.type))},
              {"statusLabel", memberStatusLabel(member.status)},
              {"confirmed", member.status == static_cast<int>(OrganizationUserStatusType::Confirmed)},
              {"needsConfirmation", accepted},
              {"canConfirm", accepted && keyHeld && member.userId.has_value()},
              {"isSelf", member.userId == ownUserId}};
}

// The counts come from the open vault, even when the collection itself was listed by the server.
json collectionJson(const std::string& id, const std::string& name,
                    const std::map<std::string, std::size_t, std::less<>>& counts) {
  // A collection missing from the map has no counted items and is shown with 0. With only
  // collection A mapped to 3, A answers 3 and B answers 0.
  const auto count = counts.find(id);
  return json{{"id", id}, {"name", name}, {"itemCount", count == counts.end() ? 0 : count->second}};
}

// Administrators see the server's lists; everyone else the organisation's collections in the vault.
json loadOrganization(AppCore& core, const std::string& organizationId) {
  // The organization found below points into this vault, so the local must last until the function
  // returns.
  const auto vault = openVault(core.store());
  const OrganizationView* organization = vault->vault().findOrganization(organizationId);
  if (!organization) throw std::runtime_error("Organization not found");
  const auto counts = collectionItemCounts(vault->vault(), organizationId);
  json collections = json::array();
  // This branch makes no request through the organisation actions. Its members value is null, not
  // an empty list, so the page can tell a list it may not see from one with nobody in it.
  if (!administers(organization->type)) {
    for (const CollectionView& collection : vault->vault().collections) {
      if (collection.organizationId == organizationId)
        collections.push_back(collectionJson(collection.id, collection.name, counts));
    }
    return json{{"collections", std::move(collections)}, {"members", nullptr}};
  }
  // From here on the collections and members come from the server, so a failed request ends the
  // command with its error instead of a partial answer.
  OrganizationActions& actions = core.organizations();
  for (const auto& collection : actions.collections(organizationId))
    collections.push_back(collectionJson(collection.id, collection.name, counts));
  const std::string ownUserId = core.store().snapshot().account->userId;
  // The key is checked once for the whole organisation, and the result is shared by all the member
  // rows.
  const bool keyHeld = holdsUsableKey(*core.store().requireKeyRing(), organizationId);
  json members = json::array();
  for (const auto& member : actions.members(organizationId)) members.push_back(memberJson(member, ownUserId, keyHeld));
  // The sync runs after both lists and the counts have been gathered, so whatever it brings in
  // shows up in a later load and not in this answer.
  actions.syncQuietly();
  return json{{"collections", std::move(collections)}, {"members", std::move(members)}};
}

void registerQueries(CommandTable& table, AppCore& core) {
  AppStore& store = core.store();
  // The overview takes no arguments and covers the personal items as well as the organisations, so
  // the page needs one request for the whole list screen.
  table.addOnWorker("organization_overview", {}, [&store](const json&) {
    const OrganizationsOverview overview = summarizeOrganizations(openVault(store)->vault());
    json organizations = json::array();
    for (const auto& summary : overview.organizations) organizations.push_back(summaryJson(summary));
    return json{{"personalItemCount", overview.personalItemCount}, {"organizations", std::move(organizations)}};
  });
  // This belongs on a worker because loading for an administrator waits for the server.
  table.addOnWorker("organization_load", {required("id", ArgType::String)},
                    [&core](const json& args) { return loadOrganization(core, textArg(args, "id")); });
}

// Turns the page's number into a role. Passing the number through unchecked could produce an enum
// value that has no name.
OrganizationUserType roleArg(const json& args) {
  const int role = args.at("role").get<int>();
  // Both ends of the range are allowed: 0 and Manager pass, while -1 and Manager plus one throw.
  // The check relies on Manager being the highest role, so a role added above it is refused until
  // this bound moves.
  if (role < 0 || role > static_cast<int>(OrganizationUserType::Manager)) throw std::invalid_argument("Unknown role");
  return static_cast<OrganizationUserType>(role);
}

// The handlers keep a reference to actions, so the object must live as long as the table. The same
// holds for the member and collection commands below.
void registerOrganizationChanges(CommandTable& table, OrganizationActions& actions) {
  table.addOnWorker("organization_create",
                    {required("name", ArgType::String), required("billingEmail", ArgType::String),
                     required("collectionName", ArgType::String)},
                    [&actions](const json& args) {
                      // The three texts fill the argument of create by position, so their order
                      // here must follow the order of its fields.
                      return json(actions.create(
                          {textArg(args, "name"), textArg(args, "billingEmail"), textArg(args, "collectionName")}));
                    });
  table.addOnWorker("organization_leave", {required("id", ArgType::String)}, [&actions](const json& args) {
    actions.leave(textArg(args, "id"));
    return json::object();
  });
  table.addOnWorker("organization_delete", {required("id", ArgType::String), required("password", ArgType::String)},
                    [&actions](const json& args) {
                      // The password goes to deleteOrganization together with the id; nothing is
                      // checked here first.
                      actions.deleteOrganization(textArg(args, "id"), textArg(args, "password"));
                      return json::object();
                    });
}

void registerMemberCommands(CommandTable& table, OrganizationActions& actions) {
  table.addOnWorker(
      "member_invite",
      {required("id", ArgType::String), required("addresses", ArgType::String), required("role", ArgType::Integer),
       required("collectionIds", ArgType::Array), required("readOnly", ArgType::Boolean)},
      [&actions](const json& args) {
        // The addresses arrive as one text and are passed on unsplit. An unknown role throws while
        // the arguments are being built, so in that case invite is never called.
        return json(
            actions.invite(textArg(args, "id"), {textArg(args, "addresses"), roleArg(args),
                                                 textListArg(args, "collectionIds"), args.at("readOnly").get<bool>()}));
      });
  table.addOnWorker(
      "member_fingerprint",
      {required("id", ArgType::String), required("memberId", ArgType::String), optional("userId", ArgType::String)},
      [&actions](const json& args) {
        // Only the two ids are filled in, so memberFingerprint must not count on the name, email
        // or status of this member. The page has both ids from organization_load.
        OrganizationMember member;
        member.id = textArg(args, "memberId");
        // Stays empty when the page sends no user id, as for a member whose userId was answered as
        // null.
        member.userId = optionalTextArg(args, "userId");
        return json(actions.memberFingerprint(textArg(args, "id"), member));
      });
  table.addOnWorker("member_confirm", {required("id", ArgType::String), required("memberId", ArgType::String)},
                    [&actions](const json& args) {
                      actions.confirmMember(textArg(args, "id"), textArg(args, "memberId"));
                      return json::object();
                    });
  table.addOnWorker("member_remove", {required("id", ArgType::String), required("memberId", ArgType::String)},
                    [&actions](const json& args) {
                      actions.removeMember(textArg(args, "id"), textArg(args, "memberId"));
                      return json::object();
                    });
}

void registerCollectionCommands(CommandTable& table, OrganizationActions& actions) {
  table.addOnWorker(
      "collection_save",
      {required("id", ArgType::String), optional("collectionId", ArgType::String), required("name", ArgType::String)},
      [&actions](const json& args) {
        // Without a collectionId the optional stays empty, and saveCollection is told apart from a
        // change to an existing collection by that alone.
        const auto collectionId = optionalTextArg(args, "collectionId");
        const auto saved = actions.saveCollection(textArg(args, "id"), collectionId, textArg(args, "name"));
        // The save may return nothing, which the page sees as null.
        return saved ? json(*saved) : json(nullptr);
      });
  table.addOnWorker("collection_delete", {required("id", ArgType::String), required("collectionId", ArgType::String)},
                    [&actions](const json& args) {
                      actions.deleteCollection(textArg(args, "id"), textArg(args, "collectionId"));
                      return json::object();
                    });
}

// These commands act on items and so go through the vault actions, unlike the ones above, which
// use the organisation actions.
void registerItemPlacement(CommandTable& table, AppCore& core) {
  AppStore& store = core.store();
  VaultActions& actions = core.vaultActions();
  table.addOnWorker("move_to_organization",
                    {required("id", ArgType::String), required("organizationId", ArgType::String),
                     required("collectionIds", ArgType::Array)},
                    [&store, &actions](const json& args) {
                      actions.moveToOrganization(findItem(store, textArg(args, "id")), textArg(args, "organizationId"),
                                                 textListArg(args, "collectionIds"));
                      return json::object();
                    });
  table.addOnWorker("update_collections", {required("id", ArgType::String), required("collectionIds", ArgType::Array)},
                    [&store, &actions](const json& args) {
                      // The item is looked up anew for each call, so the update starts from the
                      // item as the store has it and not from a copy the page kept.
                      actions.updateCollections(findItem(store, textArg(args, "id")),
                                                textListArg(args, "collectionIds"));
                      return json::object();
                    });
}

}  // namespace

void registerOrganizationCommands(CommandTable& table, AppCore& core, UrlOpener& opener) {
  registerQueries(table, core);
  registerOrganizationChanges(table, core.organizations());
  registerMemberCommands(table, core.organizations());
  registerCollectionCommands(table, core.organizations());
  registerItemPlacement(table, core);
  // Only the web vault's page of an organisation: the page never hands over an address of its own.
  table.addOnWorker(
      "organization_web_vault_open", {required("id", ArgType::String)}, [&core, &opener](const json& args) {
        // There may be no active account. webVaultUrl is then given an empty optional in place of
        // the account's server address.
        const auto account = core.store().activeAccount();
        const std::string base = core.api().webVaultUrl(account ? std::optional(account->serverUrl) : std::nullopt);
        // The id is the one part that comes from the page, and it goes through pathSegment before
        // it joins the address.
        opener.openUrl(base + "/#/organizations/" + api::pathSegment(textArg(args, "id")));
        return json(nullptr);
      });
}

}  // namespace zandrel::host
