<?xml version="1.0" encoding="utf-8"?>
<!-- The page of a module: its file, the modules it uses and that use it, what it declares, its to-do
     items and its source (or, without the whole source, its main, initialization and finalization code). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>
  <xsl:key name="mod" match="/Items/Item" use="@modid"/>
  <xsl:key name="usedby" match="/Items/Item" use="Used/Item/@id"/>

  <xsl:template match="/">
    <xsl:variable name="self" select="id($selfID)"/>
    <xsl:variable name="top" select="key('mod', $selfID)[@kind != 'Module' and not(ClaScope) and not(SubProgOwnerID) and not(OwnerTypeID) and not(OwnerTypeName)]"/>
    <xsl:call-template name="page">
      <xsl:with-param name="title"><xsl:call-template name="element-title"><xsl:with-param name="item" select="$self"/></xsl:call-template></xsl:with-param>
      <xsl:with-param name="body">
        <xsl:call-template name="element-heading"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <dl class="facts">
          <xsl:value-of select="$nl"/>
          <dt>File</dt><dd><xsl:value-of select="$self/Path"/></dd>
          <xsl:value-of select="$nl"/>
          <dt>Size</dt>
          <dd>
            <xsl:choose>
              <xsl:when test="$self/Size = '-1'">not found</xsl:when>
              <xsl:otherwise><xsl:value-of select="concat($self/Size, ' bytes')"/></xsl:otherwise>
            </xsl:choose>
          </dd>
          <xsl:value-of select="$nl"/>
          <xsl:if test="$self/Modified != ''">
            <dt>Modified</dt><dd><xsl:value-of select="$self/Modified"/></dd>
            <xsl:value-of select="$nl"/>
          </xsl:if>
          <xsl:if test="$self/MainFile = '1'">
            <dt>Main module</dt><dd>Yes</dd>
            <xsl:value-of select="$nl"/>
          </xsl:if>
          <xsl:if test="$self/IsForm = '1'">
            <dt>Form</dt><dd>Yes</dd>
            <xsl:value-of select="$nl"/>
          </xsl:if>
          <xsl:if test="$self/Directives/Item">
            <dt>Directives</dt>
            <dd>
              <xsl:for-each select="$self/Directives/Item">
                <xsl:if test="position() > 1">, </xsl:if>
                <xsl:value-of select="."/>
              </xsl:for-each>
            </dd>
            <xsl:value-of select="$nl"/>
          </xsl:if>
        </dl>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="comments"><xsl:with-param name="item" select="$self"/></xsl:call-template>

        <xsl:if test="$self/Used/Item">
          <h2>Uses</h2>
          <xsl:value-of select="$nl"/>
          <xsl:call-template name="uses">
            <xsl:with-param name="refs" select="$self/Used/Item[@interface = '1']"/>
            <xsl:with-param name="label" select="'Interface'"/>
          </xsl:call-template>
          <xsl:call-template name="uses">
            <xsl:with-param name="refs" select="$self/Used/Item[@interface != '1']"/>
            <xsl:with-param name="label" select="'Implementation'"/>
          </xsl:call-template>
          <details>
            <summary>Uses tree</summary>
            <xsl:value-of select="$nl"/>
{#ModCallsHier3}
          </details>
          <xsl:value-of select="$nl"/>
        </xsl:if>
        <xsl:variable name="users" select="key('usedby', $selfID)"/>
        <xsl:if test="$users">
          <h2>Used by</h2>
          <xsl:value-of select="$nl"/>
          <ul class="inline">
            <xsl:value-of select="$nl"/>
            <xsl:for-each select="$users">
              <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
              <li><xsl:call-template name="link"/></li>
              <xsl:value-of select="$nl"/>
            </xsl:for-each>
          </ul>
          <xsl:value-of select="$nl"/>
          <details>
            <summary>Used-by tree</summary>
            <xsl:value-of select="$nl"/>
{#ModCalledByHier3}
          </details>
          <xsl:value-of select="$nl"/>
        </xsl:if>
        <xsl:if test="$self/IsForm = '1'">
          <h2>Form controls</h2>
          <div class="diagram">
{#DfmHier}
          </div>
          <xsl:value-of select="$nl"/>
        </xsl:if>

        <!-- A generic used with arguments (TList<Integer>) is an item of the module that uses it: those are
             listed apart from the types the module declares, whose generic names end in their count. -->
        <xsl:variable name="types" select="$top[@kind = 'Class' or @kind = 'Interface' or @kind = 'Dispinterface' or @kind = 'Type']"/>
        <xsl:variable name="instances" select="$types[contains(Name, '&lt;') and translate(substring-before(substring-after(Name, '&lt;'), '&gt;'), '0123456789', '') != '']"/>
        <xsl:call-template name="entry-list">
          <xsl:with-param name="withModule" select="false()"/>
          <xsl:with-param name="items" select="$types[count(. | $instances) != count($instances)]"/>
          <xsl:with-param name="heading" select="'Types'"/>
        </xsl:call-template>
        <xsl:call-template name="entry-list">
          <xsl:with-param name="withModule" select="false()"/>
          <xsl:with-param name="items" select="$instances"/>
          <xsl:with-param name="heading" select="'Generic instances'"/>
        </xsl:call-template>
        <xsl:call-template name="entry-list">
          <xsl:with-param name="withModule" select="false()"/>
          <!-- The routine of a procedural type has no name and is shown with its type. -->
          <xsl:with-param name="items" select="$top[(@kind = 'Procedure' or @kind = 'Function' or @kind = '' or @kind = 'Main Block' or @kind = 'Initialization' or @kind = 'Finalization') and (Name or not(TypeID))]"/>
          <xsl:with-param name="heading" select="'Routines'"/>
        </xsl:call-template>
        <xsl:call-template name="entry-list">
          <xsl:with-param name="withModule" select="false()"/>
          <xsl:with-param name="items" select="$top[@kind = 'Constant' or @kind = 'Typed Constant' or @kind = 'Resourcestring']"/>
          <xsl:with-param name="heading" select="'Constants'"/>
        </xsl:call-template>
        <xsl:call-template name="entry-list">
          <xsl:with-param name="withModule" select="false()"/>
          <xsl:with-param name="items" select="$top[@kind = 'Variable']"/>
          <xsl:with-param name="heading" select="'Variables'"/>
        </xsl:call-template>

        <xsl:call-template name="todos">
          <xsl:with-param name="todos" select="$self/Todos/Todo"/>
        </xsl:call-template>

        <xsl:choose>
          <xsl:when test="$selfHasSource = '1'">
            <h2>Source</h2>
            <pre class="listing">{#Source}</pre>
            <xsl:value-of select="$nl"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:if test="$self/HasIni = '1'">
              <h2>Initialization</h2>
              <pre class="listing">{#Init}</pre>
              <xsl:value-of select="$nl"/>
            </xsl:if>
            <xsl:if test="$self/HasFin = '1'">
              <h2>Finalization</h2>
              <pre class="listing">{#Fin}</pre>
              <xsl:value-of select="$nl"/>
            </xsl:if>
            <xsl:if test="$self/HasMain = '1'">
              <h2>Main code</h2>
              <pre class="listing">{#MainCode}</pre>
              <xsl:value-of select="$nl"/>
            </xsl:if>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="uses">
    <xsl:param name="refs"/>
    <xsl:param name="label"/>
    <xsl:if test="$refs">
      <h3><xsl:value-of select="$label"/></h3>
      <xsl:value-of select="$nl"/>
      <ul class="inline">
        <xsl:value-of select="$nl"/>
        <xsl:for-each select="$refs">
          <li><xsl:call-template name="link-id"><xsl:with-param name="id" select="@id"/></xsl:call-template></li>
          <xsl:value-of select="$nl"/>
        </xsl:for-each>
      </ul>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
