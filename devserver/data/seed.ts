// The demo world, rebuilt from scratch on start and on every reset. Each domain
// seeds its own records; later domains add their module and a field here.
import { seedCatalogue, type Catalogue } from "./catalogue/catalogue.js";
import { seedCrowd } from "./orders/demo-crowd.js";
import { seedOrders } from "./orders/demo-orders.js";
import { seedShippedToday } from "./orders/shipped-today.js";
import type { OrderHold } from "./orders/holds.js";
import type { PackSkip } from "./orders/pack-skips.js";
import { seedJournal, type StockBooking } from "./journal/journal.js";
import type { DemoOrder } from "./orders/orders.js";
import { seedOrganizations, type Organization } from "./session/organizations.js";
import { seedShops, type Shop } from "./orders/shops.js";
import { DEMO_TENANT_ID, seedTenants, type Tenant } from "./session/tenants.js";
import { seedUsers, type Membership, type Role, type User, type UserSecrets } from "./session/users.js";
import { seedPositions, type StockPosition } from "./stock/positions.js";
import { StockLevelJudge } from "./stock/stock-levels.js";
import { seedWarehouses, warehousesOfTenant, type Warehouse } from "./warehouses/warehouses.js";

export interface DemoData {
  tenants: Tenant[];
  organizations: Organization[];
  users: User[];
  memberships: Membership[];
  warehouses: Warehouse[];
  shops: Shop[];
  orders: DemoOrder[];
  holds: OrderHold[];
  packSkips: PackSkip[];
  catalogue: Catalogue;
  positions: StockPosition[];
  /** Orders added by the load-test control since the seed. */
  syntheticOrders: number;
  /** Stock bookings, oldest first. */
  journal: StockBooking[];
}

/** Order times are relative to the moment of seeding, so the demo always has fresh deadlines. */
const MINUTE_MS = 60_000;

export function seed(settings: UserSecrets & { now: () => number; crowdOrders: number }): DemoData {
  const { users, memberships } = seedUsers(settings);
  const shops = seedShops();
  const warehouses = seedWarehouses();
  const catalogue = seedCatalogue();
  const seededAt = Math.floor(settings.now() / MINUTE_MS) * MINUTE_MS;
  const positions = seedPositions(seededAt);
  const demoWarehouseIds = warehousesOfTenant(warehouses, DEMO_TENANT_ID).map((w) => w.id);
  const crowd = seedCrowd(settings.crowdOrders, seededAt, shops, new StockLevelJudge(catalogue, positions), demoWarehouseIds);
  return {
    tenants: seedTenants(),
    organizations: seedOrganizations(),
    users,
    memberships,
    warehouses,
    shops,
    // Today's shipments are generated like the crowd and come with it (tests of the hand-written orders go without).
    orders: [...seedOrders(seededAt, shops), ...crowd.orders, ...(settings.crowdOrders > 0 ? seedShippedToday(seededAt, shops) : [])],
    holds: crowd.holds,
    packSkips: crowd.packSkips,
    catalogue,
    positions,
    syntheticOrders: 0,
    journal: seedJournal(seededAt),
  };
}

export function findUserByEmail(data: DemoData, email: string): User | undefined {
  const wanted = email.trim().toLowerCase();
  return data.users.find((u) => u.email.toLowerCase() === wanted);
}

export function findUser(data: DemoData, id: string): User | undefined {
  return data.users.find((u) => u.id === id);
}

export function roleIn(data: DemoData, userId: string, tenantId: string): Role | null {
  return data.memberships.find((m) => m.userId === userId && m.tenantId === tenantId)?.role ?? null;
}

/** The user's tenants with the role held in each, in seed order. */
export function tenantsOf(data: DemoData, userId: string): Array<Tenant & { role: Role }> {
  return data.memberships
    .filter((m) => m.userId === userId)
    .flatMap((m) => {
      const tenant = data.tenants.find((t) => t.id === m.tenantId);
      return tenant ? [{ ...tenant, role: m.role }] : [];
    });
}
