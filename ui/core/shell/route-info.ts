// A route of the station as the navigation shows it: its section and names, its icon, its place
// in a tab group, and a heading of its own for the parameters it is opened with.

/** What a navigation hands the view it opens, e.g. the id of the record to show. */
export type RouteParams = Readonly<Record<string, string>>;

/** Top bar title and subtitle of a route, and the sidebar item that stands for it. */
export interface RouteHeading {
  title: string;
  subtitle: string;
  /** The sidebar item to highlight instead of the route's own. */
  navRoute?: string;
}

export interface RouteInfo {
  id: string;
  section: string;
  title: string;
  subtitle: string;
  /** The kit icon of its sidebar item. */
  icon: string;
  /** Label of the entry in its tab group; the title when absent. */
  tabLabel?: string;
  /** Shown as a further tab of that entry's menu item, with no sidebar item of its own. */
  tabOf?: string;
  /** A heading for a route opened with these parameters; null keeps the route's own. */
  heading?(params: RouteParams): RouteHeading | null;
}
