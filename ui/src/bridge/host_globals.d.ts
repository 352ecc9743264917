// Globals the host places in the page before any of our scripts run.
interface HostIpc {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

interface HostOsInfo {
  eol: string;
  os_type: string;
  platform: string;
  family: string;
  version: string;
  arch: string;
  exe_extension: string;
}

interface Window {
  readonly hostIpc?: HostIpc;
  readonly hostOsInfo?: HostOsInfo;
  // Set by a page loaded ahead (see main.tsx); the window calls it when it shows the page.
  __zandrelStartStandby?: () => void;
}
